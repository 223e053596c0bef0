/*
 * Stops and resumes the game through the pause time hold and the input switch, with `_paused`
 * keeping each take matched by one release.
 */
#include "game/ui/PauseCanvas.h"

#include "game/core/TimeHolds.h"
#include "game/ui/UIManager.h"
#include "platform/scene/GameObject.h"

namespace game {

void PauseCanvas::Pause() {
    if (_paused)
        return;
    _paused = true;
    _inputWasEnabled = UIManager::IsInputEnabled();
    UIManager::SetInputEnabled(false);
    TimeHolds::Take(TimeHold::Pause);
    gameObject()->SetActive(true);
}

void PauseCanvas::Resume() {
    if (!_paused)
        return;
    _paused = false;
    gameObject()->SetActive(false);
    TimeHolds::Release(TimeHold::Pause);
    UIManager::SetInputEnabled(_inputWasEnabled);
}

void PauseCanvas::OnDestroy() {
    // A screen destroyed while paused gives its hold back, or time would stay held with nobody
    // left to release it.
    if (_paused)
        TimeHolds::Release(TimeHold::Pause);
}

}  // namespace game
