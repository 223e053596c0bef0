/*
 * Leads a visit from the first tap to the close. UseAKey spends a key and starts a chest's
 * opening; OpenChest then fills the chest and collects through the panel, which calls back into
 * OnChestOpened to settle the next step. The panel owns the reward list and the buttons; this view
 * owns the order of events.
 */
#include "game/meta/ChestRoomView.h"

#include "game/audio/SoundManager.h"
#include "game/meta/BestRewardArea.h"
#include "game/meta/Chest.h"
#include "game/meta/ChestArea.h"
#include "game/meta/ChestRoomAdapter.h"
#include "game/meta/KeyArea.h"
#include "platform/scene/GameObject.h"

namespace game {

// The assigned panel comes first, then the shared instance; the result may be null.
ChestRoomAdapter* ChestRoomView::Adapter() const {
    if (ChestRoomAdapter* own = adapter.get())
        return own;
    return ChestRoomAdapter::Instance();
}

platform::Transform* ChestRoomView::Root() const {
    const Chest* chest = currentChest.get();
    return chest ? chest->transform() : nullptr;
}

void ChestRoomView::OnOpen() {
    // Reset for each visit, or the close would not be scheduled a second time.
    lastChestHasOpened = false;
    if (ChestArea* area = chestArea.get())
        area->FillGrid(chestsMax, this);
    if (BestRewardArea* best = bestRewardArea.get())
        if (const ChestRoomAdapter* room = Adapter())
            best->SetUp(room->BestReward().Sprite, platform::Color::White());
    FillUpKeys();
}

void ChestRoomView::UseAKey(Chest* chest) {
    KeyArea* keys = keyArea.get();
    // The chest is tested before the key is spent, so a null chest costs nothing.
    if (chest && keys && keys->UseAKey())
        chest->OpenChest();
}

void ChestRoomView::OpenChest(Chest* chest) {
    currentChest = chest;
    ChestRoomAdapter* room = Adapter();
    if (chest && room) {
        // Must come before PlayCollect, which removes this reward from the list.
        chest->content = room->NextReward();
        // The sprite must exist, so an empty reward doesn't match an empty best reward.
        chest->special = chest->content.Sprite &&
                         chest->content.Sprite == room->BestReward().Sprite &&
                         chest->content.Amount == room->BestReward().Amount;
    }
    PlayCollect();
}

void ChestRoomView::FillUpKeys() {
    if (KeyArea* keys = keyArea.get())
        keys->SetKeys(keysMax);
}

void ChestRoomView::OnChestOpened() {
    const ChestArea* area = chestArea.get();
    // A missing grid counts as no chest left and leads to the close.
    if (area && area->IsChestAvailable()) {
        const KeyArea* keys = keyArea.get();
        if (keys && keys->IsAKeyAvailable())
            return;
        if (ChestRoomAdapter* room = Adapter())
            room->ShowButtons();
        return;
    }
    // Keeps a second report from scheduling another close.
    if (lastChestHasOpened)
        return;
    lastChestHasOpened = true;
    StartCoroutine(CloseAfterLastChest());
}

void ChestRoomView::PlayCollect() {
    if (ChestRoomAdapter* room = Adapter())
        room->CollectReward();
    SoundManager::PlayOneShot(ChestOpenSound);
}

platform::Routine ChestRoomView::CloseAfterLastChest() {
    co_await platform::WaitForSecondsRealtime{CLOSE_DELAY_SECONDS};
    // Cleaned before Hide, whose callback may open the room again: cleaning afterwards would
    // remove the new visit's chests.
    if (ChestArea* area = chestArea.get())
        area->Clean();
    if (ChestRoomAdapter* room = Adapter())
        room->Hide();
}

}  // namespace game
