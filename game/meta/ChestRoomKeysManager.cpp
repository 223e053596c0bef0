/*
 * Counts collected keys in the settings store and turns them into a visit to the chest room.
 * ComputeKeyCollected adds a key; TryOpenChestRoom spends them and gives the panel a callback that
 * ends the visit. The getters read the store on each call, so the manager holds no copy that could
 * differ from it.
 */
#include "game/meta/ChestRoomKeysManager.h"

#include <utility>

#include "game/meta/ChestRoomAdapter.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/PlayerPrefs.h"

namespace game {

using platform::PlayerPrefs;

ChestRoomKeysManager* ChestRoomKeysManager::Instance() {
    // Refuses a manager that Awake has marked as a duplicate.
    if (!_instance)
        if (ChestRoomKeysManager* found = platform::FindObjectOfType<ChestRoomKeysManager>();
            found && !found->_duplicate)
            _instance = found;
    return _instance.get();
}

void ChestRoomKeysManager::Awake() {
    if (_instance && _instance.get() != this) {
        _duplicate = true;
        platform::Destroy(gameObject());
        return;
    }
    _instance = this;
    // The panel outlives scene loads and lets only its first instance live: a reloaded scene
    // does not build a second one just to see it go.
    if (!ChestRoomAdapter::Instance())
        platform::Instantiate(chestRoomPanel);
}

void ChestRoomKeysManager::OnDestroy() {
    // A duplicate's end leaves the registered manager in place.
    if (_instance.get() == this)
        _instance.reset();
}

std::int32_t ChestRoomKeysManager::CurrentKeys() const {
    return PlayerPrefs::GetInt(TOTAL_COLLECTED_KEY, 0);
}

std::int32_t ChestRoomKeysManager::LastCollectedKeyLevel() const {
    return PlayerPrefs::GetInt(LAST_COLLECTED_KEY_LEVEL, 0);
}

std::int32_t ChestRoomKeysManager::LevelsToWait() const {
    // Only a count of exactly 1 shortens the wait; 0 keys, as after a visit, give 2.
    return CurrentKeys() == 1 ? 1 : 2;
}

bool ChestRoomKeysManager::ShouldSpawnKey(std::int32_t currentLevel) const {
    // One key, taken on level 3, makes the next due from 3 + 1 = 4; a second taken on 4 makes it 4
    // + 2 = 6. Before the first key the sum is 0 + 2 = 2, so FIRST_KEY_LEVEL decides.
    return currentLevel >= FIRST_KEY_LEVEL && ChestRoomAdapter::IsInAB() &&
           currentLevel >= LastCollectedKeyLevel() + LevelsToWait();
}

bool ChestRoomKeysManager::HasEnoughKey() const {
    return CurrentKeys() >= KeysNeededToOpen;
}

void ChestRoomKeysManager::ComputeKeyCollected(std::int32_t currentLevel) {
    // Saved before the event, so listeners already read the new count.
    SaveKeys(CurrentKeys() + 1, currentLevel);
    if (OnKeyCollected.Count() > 0)
        OnKeyCollected.Invoke();
}

void ChestRoomKeysManager::TryOpenChestRoom(std::function<void()> onClose) {
    ChestRoomAdapter* room = ChestRoomAdapter::Instance();
    // Comes before the keys are spent, so a missing panel costs none.
    if (!HasEnoughKey() || !room) {
        _isChestRoomOpen = false;
        if (onClose)
            onClose();
        return;
    }
    // The keys are spent before the room shows: leaving it without opening a chest keeps none.
    SaveKeys(0, LastCollectedKeyLevel());
    _isChestRoomOpen = true;
    // The flag falls before onClose, which therefore sees the room as closed. The callback uses
    // only static state and what it captured, so it doesn't depend on this manager still being
    // alive.
    room->Show([onClose = std::move(onClose)] {
        _isChestRoomOpen = false;
        if (onClose)
            onClose();
    });
}

// Spending the keys passes the stored level back unchanged, so the wait still counts from the last
// key.
void ChestRoomKeysManager::SaveKeys(std::int32_t count, std::int32_t lastLevel) {
    PlayerPrefs::SetInt(TOTAL_COLLECTED_KEY, count);
    PlayerPrefs::SetInt(LAST_COLLECTED_KEY_LEVEL, lastLevel);
    PlayerPrefs::Save();
}

}  // namespace game
