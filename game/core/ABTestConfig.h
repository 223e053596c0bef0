#pragma once
// The remote A/B switches of gameplay features and the starting move counts. Every field holds
// its built-in default until the remote configuration arrives.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace game {

struct ABTestConfig {
    /// Name of the record in the remote configuration.
    static constexpr const char* REMOTE_KEY = "ABTestConfig";

    bool EndLevelRVTapTimingEnabled = false;
    bool FSTriggerOnSliceEnabled = false;
    bool RVAtStartBonusMultiplierEnabled = false;
    bool MoveBasedGameplayEnabled = true;
    bool RVMultiplierBubbleEnabled = true;
    bool MysteryMultipliersEnabled = true;
    bool BonusLevelEnabled = false;
    bool BetterEndLevelSlicesEnabled = true;
    bool SaveNiceFishGameplayEnabled = false;
    bool DontLoseWhenCuttingFish = true;
    bool SequencedLevelEnabled = false;
    bool ChestRoomEnabled = false;
    bool HandMadeLevelsEnabled = false;
    std::int32_t NumberStartingMoveLevel1 = 10;
    std::int32_t NumberStartingMoveFirst5Levels = 9;
    std::int32_t NumberStartingMoveAfter5Levels = 8;
    bool AdaptableDifficultyEnabled = false;

    /// Reads the members present in `object`; absent members keep their defaults, and a member
    /// of the wrong type keeps its default and adds one line to `problems`.
    static ABTestConfig FromJson(const nlohmann::json& object, std::vector<std::string>* problems);
    nlohmann::json ToJson() const;

    bool operator==(const ABTestConfig&) const = default;
};

}  // namespace game
