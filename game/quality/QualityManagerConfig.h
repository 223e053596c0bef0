#pragma once
// Tuning of the adaptive quality manager, from the remote configuration. Times are seconds of
// real time, memory is in megabytes, frame rates are frames per second. The tables are indexed
// by quality level; a table shorter than the levels in use is tolerated by its readers.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace game {

struct QualityManagerConfig {
    /// Name of the record in the remote configuration.
    static constexpr const char* REMOTE_KEY = "QualityManagerConfig";

    bool enabled = true;
    float monitoringStartDelay = 10.0f;
    float framerateCheckWindowSeconds = 3.0f;
    float idleTimeAfterQualityChange = 3.0f;
    float upperFPSThreshold = 27.0f;
    float lowerFPSThreshold = 20.0f;
    float maxFrameRatioUnderLowerThreshold = 0.2f;
    float maxFrameRatioOverUpperThreshold = 0.7f;
    std::int32_t maxQualityLevel = 2;
    std::int32_t minQualityLevel = 0;
    std::vector<std::int32_t> memoryToInitialQualityLevel = {0, 1500, 3500};
    std::vector<std::int32_t> memoryRequirementForUpgradeToQualityLevel = {0, 1500, 3500};
    std::vector<float> screenResolutionforQualitySetting = {0.75f, 1.0f, 1.0f};
    bool switchMeshes = false;
    bool switchDuringPlay = false;
    std::int32_t qualityLevelToSimplify = 1;
    bool adjustFrameRate = false;
    std::vector<std::int32_t> targetFPS = {30, 60, 60};

    /// Reads the members present in `object`; absent members keep their defaults, and a member
    /// of the wrong type keeps its default and adds one line to `problems`.
    static QualityManagerConfig FromJson(const nlohmann::json& object,
                                         std::vector<std::string>* problems);
    nlohmann::json ToJson() const;

    bool operator==(const QualityManagerConfig&) const = default;
};

}  // namespace game
