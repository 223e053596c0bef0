/*
 * Turns the A/B switch record into an ABTestConfig and back again. Both directions walk the same
 * field list, passing a lambda that either reads a field from the JSON reader or writes it to the
 * JSON writer. Reading starts from a config holding the built-in defaults, so a partial record
 * changes just the fields it names.
 */
#include "game/core/ABTestConfig.h"

#include <nlohmann/json.hpp>

#include "platform/storage/Json.h"

namespace game {
namespace {

// One list of the members, shared by reading and writing so the two never drift apart.
template <class Visitor>
void VisitFields(Visitor&& visit, auto& c) {
    // The quoted name is the key in the JSON record, separate from the C++ member. Renaming a
    // member is harmless there, but changing the string makes records that use the old key fall
    // back to the default.
    visit("EndLevelRVTapTimingEnabled", c.EndLevelRVTapTimingEnabled);
    visit("FSTriggerOnSliceEnabled", c.FSTriggerOnSliceEnabled);
    visit("RVAtStartBonusMultiplierEnabled", c.RVAtStartBonusMultiplierEnabled);
    visit("MoveBasedGameplayEnabled", c.MoveBasedGameplayEnabled);
    visit("RVMultiplierBubbleEnabled", c.RVMultiplierBubbleEnabled);
    visit("MysteryMultipliersEnabled", c.MysteryMultipliersEnabled);
    visit("BonusLevelEnabled", c.BonusLevelEnabled);
    visit("BetterEndLevelSlicesEnabled", c.BetterEndLevelSlicesEnabled);
    visit("SaveNiceFishGameplayEnabled", c.SaveNiceFishGameplayEnabled);
    visit("DontLoseWhenCuttingFish", c.DontLoseWhenCuttingFish);
    visit("SequencedLevelEnabled", c.SequencedLevelEnabled);
    visit("ChestRoomEnabled", c.ChestRoomEnabled);
    visit("HandMadeLevelsEnabled", c.HandMadeLevelsEnabled);
    visit("NumberStartingMoveLevel1", c.NumberStartingMoveLevel1);
    visit("NumberStartingMoveFirst5Levels", c.NumberStartingMoveFirst5Levels);
    visit("NumberStartingMoveAfter5Levels", c.NumberStartingMoveAfter5Levels);
    visit("AdaptableDifficultyEnabled", c.AdaptableDifficultyEnabled);
}

}  // namespace

ABTestConfig ABTestConfig::FromJson(const nlohmann::json& object,
                                    std::vector<std::string>* problems) {
    ABTestConfig config;
    platform::JsonReader reader(object, REMOTE_KEY, platform::MissingFields::Allow);
    // The field is taken by auto reference because the list mixes bool and int32 members, and the
    // reader must write into config itself.
    VisitFields([&](const char* name, auto& field) { reader.Field(name, field); }, config);
    // A null list means the caller does not want the problems. Otherwise they are appended, so
    // entries from records read earlier stay.
    if (problems)
        problems->insert(problems->end(), reader.Problems().begin(), reader.Problems().end());
    return config;
}

nlohmann::json ABTestConfig::ToJson() const {
    platform::JsonWriter writer;
    // Here the object is const, so the field list binds to const members, which the lambda accepts
    // as const references.
    VisitFields([&](const char* name, const auto& field) { writer.Field(name, field); }, *this);
    return writer.Json();
}

}  // namespace game
