/*
 * Opens the shop, pays for watched videos and leaves by reloading the scene. Show turns game input
 * off and OnClickBack restores it before the reload. Both buttons ignore presses once a reload is
 * under way.
 */
#include "game/ui/ShopCanvas.h"

#include "game/core/GameData.h"
#include "game/ui/DiamondBar.h"
#include "game/ui/Feedback.h"
#include "game/ui/UIManager.h"
#include "platform/scene/GameObject.h"
#include "platform/services/PublisherSdk.h"

namespace game {

void ShopCanvas::Awake() {
    Instance = this;
}

// Leaves Instance alone if a newer shop has already taken it over.
void ShopCanvas::OnDestroy() {
    if (Instance == this)
        Instance.reset();
}

void ShopCanvas::Show() {
    UIManager::SetInputEnabled(false);
    gameObject()->SetActive(true);
    if (DiamondBar* bar = diamondBar.get())
        bar->Refresh();
}

void ShopCanvas::OnClickBack() {
    if (UIManager::IsReloading())
        return;
    PlayClick();
    UIManager::SetInputEnabled(true);
    UIManager::ReloadScene();
}

void ShopCanvas::OnClickWatchRV() {
    if (UIManager::IsReloading())
        return;
    PlayClick();
    platform::PublisherSdk& sdk = platform::PublisherSdk::Instance();
    if (!UIManager::VideoAvailableOrError())
        return;
    // The video can outlast the shop, so the callback tests this reference before it touches the
    // counter; the payment itself does not need it.
    const platform::Ref<ShopCanvas> self(this);
    sdk.ShowRewardedVideo("", [self](bool earned) {
        if (!earned)
            return;
        // Paid into the saved diamonds even when the shop has closed meanwhile.
        GameData::diamonds(GameData::diamonds() + VIDEO_DIAMONDS);
        if (self)
            if (DiamondBar* bar = self->diamondBar.get())
                bar->AddDiamonds();
    });
}

}  // namespace game
