#pragma once
// The keys of the chest room: how many have been collected since the room last opened, the
// level of the last one, the rule that opens the room, and the event raised for each collected
// key. One manager lives in the game scene; when it is made it makes the chest-room panel,
// which keeps itself alive across scenes (a reloaded scene adds no second one).
//
// The count and the level of the last key are saved at once, in one transaction, whenever they
// change, so that a key collected just before the game is closed or killed is never lost.
//
// This header is a door: the game flow and the keys reach the manager through Instance, and it
// includes only the engine and the data layer. Main thread only.

#include <cstdint>
#include <functional>

#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Resources.h"

namespace game {

class ChestRoomKeysManager final : public platform::Behaviour {
  public:
    /// Settings-store keys of the level of the last collected key and of the key count.
    static constexpr const char* LAST_COLLECTED_KEY_LEVEL = "Zorvan_Last_Collected_Key_Level";
    static constexpr const char* TOTAL_COLLECTED_KEY = "Zorvan_Total_Collected_Key";
    /// No key is offered before this level.
    static constexpr std::int32_t FIRST_KEY_LEVEL = 3;

    /// The chest-room panel, made when the manager is made.
    platform::Template chestRoomPanel;
    /// A key template kept with the manager (the key balls use the level builder's own).
    platform::Template KeyPrefab;
    /// Keys needed to open the chest room.
    std::int32_t KeysNeededToOpen = 3;
    /// Raised after each collected key, in the frame the cup takes the key's ball.
    platform::Event<> OnKeyCollected;

    /// The manager of the loaded scene: the one alive, else the first found among the loaded
    /// objects; empty when there is none.
    static ChestRoomKeysManager* Instance();
    /// True from TryOpenChestRoom until the room's close callback.
    static bool IsChestRoomOpen() { return _isChestRoomOpen; }

    /// Keys collected since the room last opened (saved).
    std::int32_t CurrentKeys() const;
    /// The level of the last collected key (saved; 0 before the first).
    std::int32_t LastCollectedKeyLevel() const;
    /// Levels to wait after a key before the next one: 1 after the first key, else 2.
    std::int32_t LevelsToWait() const;
    /// Whether a key would be due on `currentLevel`: from level 3 on, with the chest room
    /// switched on, and at least LevelsToWait levels after the last key. (The ball spawning
    /// keeps a rule of its own and does not ask.)
    bool ShouldSpawnKey(std::int32_t currentLevel) const;
    /// Enough keys to open the chest room.
    bool HasEnoughKey() const;
    /// Records a key collected on `currentLevel`, saves it and raises OnKeyCollected.
    void ComputeKeyCollected(std::int32_t currentLevel);
    /// With enough keys: spends them all, marks the room open and shows it; `onClose` runs when
    /// it closes. Otherwise the room stays shut and `onClose` runs at once. `onClose` may be
    /// empty.
    void TryOpenChestRoom(std::function<void()> onClose);

    /// IsChestRoomOpen back to false. Tests only.
    static void ResetForTests() { _isChestRoomOpen = false; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void SaveKeys(std::int32_t count, std::int32_t lastLevel);

    static inline platform::Ref<ChestRoomKeysManager> _instance;
    static inline bool _isChestRoomOpen = false;
    bool _duplicate = false;
};

}  // namespace game
