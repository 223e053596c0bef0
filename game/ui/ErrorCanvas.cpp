/*
 * Opens a popup that holds the input off until its button closes it. Show and OnClickTryAgain form
 * a pair around the recorded input state.
 */
#include "game/ui/ErrorCanvas.h"

#include "game/ui/Feedback.h"
#include "game/ui/UIManager.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TransformTweens.h"

namespace game {
namespace {

constexpr float POP_FROM = 0.5f;
constexpr float POP_SECONDS = 0.25f;
constexpr float POP_OVERSHOOT = 2.0f;

}  // namespace

void ErrorCanvas::Show() {
    PlayWhoosh();
    // Read before the input goes off; the other order would record false and leave the input off
    // after closing.
    shouldDisableInput = UIManager::IsInputEnabled();
    UIManager::SetInputEnabled(false);
    gameObject()->SetActive(true);
    if (platform::Transform* panel = popup.get())
        platform::TweenScale(panel, 1.0f, POP_SECONDS)
            .From(POP_FROM)
            .SetEase(platform::Ease::OutBack, POP_OVERSHOOT)
            .SetUpdate(true);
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
