/*
 * Converts the quality tuning to and from JSON through one shared list of key and member pairs, so
 * reading and writing use the same keys. Reading runs the list over a default-built config,
 * writing over the object itself.
 */
#include "game/quality/QualityManagerConfig.h"

#include <nlohmann/json.hpp>

#include "platform/storage/Json.h"

namespace game {
namespace {

// `auto&` binds to a mutable config in FromJson and to a const one in ToJson, so one body serves
// both. A member left out here is neither read nor written, yet operator== still compares it.
template <class Visitor>
void VisitFields(Visitor&& visit, auto& c) {
    visit("enabled", c.enabled);
    visit("monitoringStartDelay", c.monitoringStartDelay);
    visit("framerateCheckWindowSeconds", c.framerateCheckWindowSeconds);
    visit("idleTimeAfterQualityChange", c.idleTimeAfterQualityChange);
    visit("upperFPSThreshold", c.upperFPSThreshold);
    visit("lowerFPSThreshold", c.lowerFPSThreshold);
    visit("maxFrameRatioUnderLowerThreshold", c.maxFrameRatioUnderLowerThreshold);
    visit("maxFrameRatioOverUpperThreshold", c.maxFrameRatioOverUpperThreshold);
    visit("maxQualityLevel", c.maxQualityLevel);
    visit("minQualityLevel", c.minQualityLevel);
    visit("memoryToInitialQualityLevel", c.memoryToInitialQualityLevel);
    visit("memoryRequirementForUpgradeToQualityLevel", c.memoryRequirementForUpgradeToQualityLevel);
    visit("screenResolutionforQualitySetting", c.screenResolutionforQualitySetting);
    visit("switchMeshes", c.switchMeshes);
    visit("switchDuringPlay", c.switchDuringPlay);
    visit("qualityLevelToSimplify", c.qualityLevelToSimplify);
    visit("adjustFrameRate", c.adjustFrameRate);
    visit("targetFPS", c.targetFPS);
}

}  // namespace

QualityManagerConfig QualityManagerConfig::FromJson(const nlohmann::json& object,
                                                    std::vector<std::string>* problems) {
    // Starts from the member initializers, which supply the value of whatever the reader leaves
    // untouched.
    QualityManagerConfig config;
    platform::JsonReader reader(object, REMOTE_KEY, platform::MissingFields::Allow);
    VisitFields([&](const char* name, auto& field) { reader.Field(name, field); }, config);
    // Null drops the report; otherwise lines are appended, so one list can gather the problems of
    // several records.
    if (problems)
        problems->insert(problems->end(), reader.Problems().begin(), reader.Problems().end());
    return config;
}

nlohmann::json QualityManagerConfig::ToJson() const {
    platform::JsonWriter writer;
    VisitFields([&](const char* name, const auto& field) { writer.Field(name, field); }, *this);
    return writer.Json();
}

}  // namespace game
