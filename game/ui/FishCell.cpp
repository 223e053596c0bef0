/*
 * Sells one skin for diamonds or for a rewarded video. Ownership lives in the GameData lists, and
 * the cell derives its look from them whenever it is enabled. Buy and the video callback both end
 * in Unlock, which records the skin, repaints the cell and pops it. The callback can also run
 * after the cell is gone, and then it writes to GameData alone.
 */
#include "game/ui/FishCell.h"

#include <algorithm>

#include "game/core/GameData.h"
#include "game/ui/DiamondBar.h"
#include "game/ui/Feedback.h"
#include "game/ui/ShopCanvas.h"
#include "game/ui/UIManager.h"
#include "platform/scene/GameObject.h"
#include "platform/services/PublisherSdk.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"

namespace game {
namespace {

constexpr float POP_FROM = 1.2f;
constexpr float POP_SECONDS = 0.5f;

}  // namespace

bool FishCell::IsOwned() const {
    // The same index may stand in both lists for different skins, so isStatic must choose the
    // list.
    const std::vector<std::int32_t>& list = isStatic ? GameData::skinsStatic : GameData::skins;
    return std::find(list.begin(), list.end(), index) != list.end();
}

void FishCell::OnEnable() {
    ShowOwned(IsOwned());
}

void FishCell::OnDestroy() {
    platform::Tween::Kill(transform());
}

void FishCell::ShowOwned(bool owned) {
    const platform::Color color = owned ? platform::Color::White() : platform::Color::Black();
    if (platform::Image* image = icon.get())
        image->color = color;
    if (platform::Image* image = tail.get())
        image->color = color;
    if (platform::GameObject* controls = button.get())
        controls->SetActive(!owned);
    if (platform::GameObject* word = ownedLabel.get())
        word->SetActive(owned);
}

void FishCell::Unlock() {
    if (isStatic)
        GameData::UnlockSkinStatic(index);
    else
        GameData::UnlockSkin(index);
    ShowOwned(true);
    platform::Tween::Kill(transform(), true);
    platform::TweenScale(transform(), 1.0f, POP_SECONDS).From(POP_FROM);
}

void FishCell::Buy() {
    // A second tap on the same frame, or on a cell already bought, spends nothing.
    if (IsOwned() || UIManager::IsReloading())
        return;
    PlayClick();
    DiamondBar* bar = nullptr;
    if (ShopCanvas* shop = ShopCanvas::Instance.get())
        bar = shop->diamondBar.get();
    // Exactly 2000 is enough and leaves 0; 1999 is refused.
    if (GameData::diamonds() < PRICE) {
        if (bar)
            bar->NotEnoughDiamonds();
        return;
    }
    // The price is taken before Bought runs, because Bought rereads the saved count.
    GameData::diamonds(GameData::diamonds() - PRICE);
    Unlock();
    if (bar)
        bar->Bought();
}

void FishCell::WatchRV() {
    if (IsOwned() || _videoPending || UIManager::IsReloading())
        return;
    PlayClick();
    platform::PublisherSdk& sdk = platform::PublisherSdk::Instance();
    if (!UIManager::VideoAvailableOrError())
        return;
    // Refuses further taps until the callback clears it, whether or not the reward was earned.
    _videoPending = true;
    const platform::Ref<FishCell> self(this);
    // Copied by value, because the callback cannot read the members of a destroyed cell.
    const std::int32_t skin = index;
    const bool resting = isStatic;
    sdk.ShowRewardedVideo("", [self, skin, resting](bool earned) {
        if (self)
            self->_videoPending = false;
        if (!earned)
            return;
        if (self) {
            // Buy does not look at _videoPending, so the skin may have been bought meanwhile; it
            // is not unlocked twice.
            if (!self->IsOwned())
                self->Unlock();
            return;
        }
        // The shop closed meanwhile: the reward is still the player's.
        const std::vector<std::int32_t>& list = resting ? GameData::skinsStatic : GameData::skins;
        if (std::find(list.begin(), list.end(), skin) != list.end())
            return;
        if (resting)
            GameData::UnlockSkinStatic(skin);
        else
            GameData::UnlockSkin(skin);
    });
}

}  // namespace game
