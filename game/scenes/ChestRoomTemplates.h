#pragma once
// The chest room as scene data: the key template's looks, the key manager of the game scene,
// the key row that flashes over the game, the chest-room panel with its chests and key slots,
// and the reward tables of a visit.

#include <vector>

#include "game/meta/RewardInfo.h"

namespace game {

inline constexpr const char* CHEST_ROOM_TEMPLATE = "ChestRoom";
inline constexpr const char* CHEST_TEMPLATE = "ChestRoom/Chest";
inline constexpr const char* CHEST_KEY_SLOT_TEMPLATE = "ChestRoom/KeySlot";
/// The game scene's key manager (it makes the panel when it wakes) and the key row over the
/// game; make the row after the manager, to which it listens.
inline constexpr const char* CHEST_ROOM_KEYS_MANAGER_TEMPLATE = "ChestRoomKeysManager";
inline constexpr const char* KEY_CANVAS_TEMPLATE = "KeyCanvas";

/// Keys lit at the start of a visit and by each video refill, and chests in the grid.
inline constexpr int CHEST_ROOM_KEYS_MAX = 3;
inline constexpr int CHEST_ROOM_CHESTS_MAX = 9;

/// The ordinary rewards of one visit, and its best reward (see the table in the source).
std::vector<RewardInfo> DefaultChestRewards();
RewardInfo DefaultBestChestReward();

/// Registers the panel, the chest, the key slot, the key manager and the key row. Idempotent.
void RegisterChestRoomTemplates();

}  // namespace game
