/*
 * Puts up the offline screen and takes the input away until Hide gives it back. Show can run again
 * while the screen is up; Hide ends it for good by destroying the object.
 */
#include "game/ui/NoInternetCanvas.h"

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

void NoInternetCanvas::Show() {
    PlayWhoosh();
    // Recorded on the first Show only: by a second one the input is already off by this screen's
    // doing, and Hide would then leave it off.
    if (!_shown) {
        _shown = true;
        _inputWasEnabled = UIManager::IsInputEnabled();
    }
    UIManager::SetInputEnabled(false);
    gameObject()->SetActive(true);
    if (platform::Transform* panel = popup.get()) {
        // Ends a pop still running from an earlier Show, so two tweens do not scale the same
        // panel.
        platform::Tween::Kill(panel);
        // Real time: the device can go offline while an advert or the pause holds the game.
        platform::TweenScale(panel, 1.0f, POP_SECONDS)
            .From(POP_FROM)
            .SetEase(platform::Ease::OutBack, POP_OVERSHOOT)
            .SetUpdate(true);
    }
}

void NoInternetCanvas::Hide() {
    if (!gameObject()->activeInHierarchy() || IsDestroyed())
        return;
    UIManager::SetInputEnabled(_inputWasEnabled);
    platform::Destroy(gameObject());
}

void NoInternetCanvas::OnClickTryAgain() {
    PlayClick();
    if (UIManager* manager = UIManager::Instance.get())
        manager->CheckInternet();
}

}  // namespace game
