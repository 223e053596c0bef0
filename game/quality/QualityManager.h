#pragma once
// Keeps the frame rate up by moving the engine's quality level one step at a time: up when
// nearly every frame of a measuring window was fast, down when too many were slow. The starting
// level comes from the device's memory (or the level saved by the last change), a step up needs
// enough memory, and each level has its resolution factor and, optionally, its target frame
// rate. Measuring uses real time and pauses while the time scale is 0. Tuning comes from the
// remote record QualityManagerConfig. Main thread only.
//
// One per process, found among the loaded objects (it sits in the "Main" template, so it exists
// before Main asks for it); it survives scene loads.

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/SingletonMB.h"
#include "game/quality/QualityManagerConfig.h"
#include "platform/base/Event.h"
#include "platform/services/PublisherSdk.h"

namespace game {

class QualityManager final : public SingletonMB<QualityManager> {
  public:
    static constexpr const char* LOG_PREFIX = "Zorvan/QualityManager: ";
    static constexpr const char* QUALITY_LEVEL_KEY = "Zorvan.GameOps.QualityTuner.QualityLevel";
    static constexpr const char* ANALYTICS_EVENT = "quality_tuner";

    /// Turns on the information lines of the log (set in the scene).
    bool isDebugEnabled = false;
    /// Raised after each change of level (and once per configuration load); listeners read the
    /// new level from QualitySettings.
    platform::Event<> OnQualityChanged;

    /// The configuration in force.
    const ::game::QualityManagerConfig& QualityManagerConfig() const { return _remoteConfig; }

    /// The starting level for a device with this much memory (megabytes): the number of steps
    /// of memoryToInitialQualityLevel, after the first, that the memory is above.
    static int SysMemoryToInitialQualityLevel(const ::game::QualityManagerConfig& config,
                                              int memoryMB);
    /// The frame-rate factor of a target frame rate: target / 60, or 1 with no target (<= 0).
    static float FrameRateFactor(int targetFrameRate);

    /// Moves the engine's level one step towards `level`; on a change saves it, raises
    /// OnQualityChanged, sets up resolution and frame rate and reports "quality_tuner".
    void ApplyQuality(int level);

    /// Frame times (seconds) below which a frame counts as fast, above which as slow.
    float minFrameTimeThreshold() const { return _minFrameTimeThreshold; }
    float maxFrameTimeThreshold() const { return _maxFrameTimeThreshold; }
    /// Real time (seconds since start-up) before which no frame is measured.
    float startTime() const { return _startTime; }
    /// Frames of the current window: all, slow and fast.
    int framesInWindow() const { return _nbFramesTotalInWindow; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    void _UpdateRemoteConfig();
    void _OnVSInitialized();
    void _SetupResolutionAndTargetFPSForQualityLevel();
    void _EndFrameRateCheckWindow();
    void Info(const std::string& line) const;
    float CurrentFrameRateFactor() const;
    std::string LevelName(int level) const;

    ::game::QualityManagerConfig _remoteConfig;
    float _minFrameTimeThreshold = 0.0f;
    float _maxFrameTimeThreshold = 0.0f;
    float _nextCheckCountDown = -1.0f;
    float _startTime = 0.0f;
    int _nbFramesUnderLowerFPS = 0;
    int _nbFramesOverUpperFPS = 0;
    int _nbFramesTotalInWindow = 0;
    /// The configuration's memory table lacks a level: said once, then only refused.
    bool _missingMemoryRequirementReported = false;
    float _originalScreenWidth = 0.0f;
    float _originalScreenHeight = 0.0f;
    std::string _performanceInfo;
    std::vector<platform::AnalyticsProvider> _analyticsProviders = {
        platform::AnalyticsProvider::GameAnalytics, platform::AnalyticsProvider::PublisherAnalytics,
        platform::AnalyticsProvider::Mixpanel};
};

}  // namespace game
