#include "game/ui/ErrorCanvas.h"

#include "game/ui/Feedback.h"
#include "game/ui/UIManager.h"
#include "platform/scene/GameObject.h"

namespace game {
void ErrorCanvas::Show() {
    PlayWhoosh();
    shouldDisableInput = UIManager::IsInputEnabled();
    UIManager::SetInputEnabled(false);
    gameObject()->SetActive(true);
    PopIn(popup.get());
}

void ErrorCanvas::OnClickTryAgain() {
    if (_closed)
        return;
    _closed = true;
    PlayClick();
    platform::Destroy(gameObject());
    UIManager::SetInputEnabled(shouldDisableInput);
}

}  // namespace game
