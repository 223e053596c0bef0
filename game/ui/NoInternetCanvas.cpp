#include "game/ui/NoInternetCanvas.h"

#include "game/ui/Feedback.h"
#include "game/ui/UIManager.h"
#include "platform/scene/GameObject.h"

namespace game {
void NoInternetCanvas::Show() {
    PlayWhoosh();
    if (!_shown) {
        _shown = true;
        _inputWasEnabled = UIManager::IsInputEnabled();
    }
    UIManager::SetInputEnabled(false);
    gameObject()->SetActive(true);
    // Real time: the device can go offline while an advert or the pause holds the game.
    PopIn(popup.get());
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
