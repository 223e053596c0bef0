/*
 * Tunes the engine's quality level from measured frame times. Awake loads the configuration, which
 * sets the first level, the resolution and the frame-time limits, and the load is repeated once
 * the SDK has started. Update then sorts frames into fast, slow and neither until the window's
 * countdown runs out, and _EndFrameRateCheckWindow weighs the counts and may ask ApplyQuality for
 * one step. The counts are shared by these methods and are cleared only after the step has been
 * logged and reported.
 */
#include "game/quality/QualityManager.h"

#include <fmt/format.h>

#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/base/Mathf.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/services/DeviceInfo.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Time.h"

namespace game {

using platform::Log;
using platform::QualitySettings;
using platform::Time;

// Climbs while the memory is above the next step, so the table has to be in ascending order. With
// steps {0, 2000, 4000}, 3000 MB gives level 1 and exactly 2000 MB gives 0. The first entry is
// never compared, and an empty table gives 0.
int QualityManager::SysMemoryToInitialQualityLevel(const ::game::QualityManagerConfig& config,
                                                   int memoryMB) {
    const auto& steps = config.memoryToInitialQualityLevel;
    const int last = static_cast<int>(steps.size()) - 1;
    int i = 0;
    while (i < last && memoryMB > steps[static_cast<std::size_t>(i + 1)])
        ++i;
    return i;
}

float QualityManager::FrameRateFactor(int targetFrameRate) {
    return targetFrameRate > 0 ? static_cast<float>(targetFrameRate) / 60.0f : 1.0f;
}

float QualityManager::CurrentFrameRateFactor() const {
    return FrameRateFactor(platform::Application::targetFrameRate);
}

// Falls back to the number for a level without a name, so log lines can pass in any level.
std::string QualityManager::LevelName(int level) const {
    const std::vector<std::string> names = QualitySettings::names();
    if (level < 0 || level >= static_cast<int>(names.size()))
        return std::to_string(level);
    return names[static_cast<std::size_t>(level)];
}

// Only these lines depend on isDebugEnabled; warnings and errors go straight to the log.
void QualityManager::Info(const std::string& line) const {
    if (isDebugEnabled)
        Log::Info(LOG_PREFIX + line);
}

void QualityManager::Awake() {
    if (!RegisterSingleton())
        return;
    platform::DontDestroyOnLoad(gameObject());
    // Read before the first configuration load changes the resolution. Later factors are applied
    // to this size, so they do not multiply up from one level to the next.
    _originalScreenWidth = static_cast<float>(platform::Screen::width());
    _originalScreenHeight = static_cast<float>(platform::Screen::height());
    _UpdateRemoteConfig();
    // The SDK raises its event once and may outlive the manager: a weak reference keeps a late
    // report from reaching a destroyed one.
    platform::PublisherSdk::Instance().SubscribeOnInitFinished(
        [self = platform::Ref<QualityManager>(this)] {
            if (self)
                self->_OnVSInitialized();
        });
}

void QualityManager::_UpdateRemoteConfig() {
    _remoteConfig =
        platform::PublisherSdk::Instance().GetRemoteConfig<::game::QualityManagerConfig>();
    // Leaves the countdown at its initial -1 when the first load is disabled, so Update measures
    // nothing while the manager waits for the SDK.
    if (!_remoteConfig.enabled)
        return;
    const int fromMemory =
        SysMemoryToInitialQualityLevel(_remoteConfig, platform::DeviceInfo::SystemMemoryMB());
    // A saved level wins over the one worked out from memory, which serves only as the default.
    const int saved = platform::PlayerPrefs::GetInt(QUALITY_LEVEL_KEY, fromMemory);
    QualitySettings::SetQualityLevel(saved);
    OnQualityChanged.Invoke();
    Info("Setting QualityLevel to " + LevelName(QualitySettings::GetQualityLevel()));
    // Brings a saved level into the configured range: a saved 5 with a maximum of 3 becomes 3. The
    // stored value itself is not rewritten here.
    if (saved > _remoteConfig.maxQualityLevel)
        QualitySettings::SetQualityLevel(_remoteConfig.maxQualityLevel);
    else if (saved < _remoteConfig.minQualityLevel)
        QualitySettings::SetQualityLevel(_remoteConfig.minQualityLevel);
    // Reads the level back from the engine, so it has to follow the limits above.
    _SetupResolutionAndTargetFPSForQualityLevel();
    _startTime = Time::realtimeSinceStartup() + _remoteConfig.monitoringStartDelay;
    // A countdown above 0 is what opens the window for Update.
    _nextCheckCountDown = _remoteConfig.framerateCheckWindowSeconds;
}

// Loads the configuration again now that the SDK is ready. Only this second answer may remove the
// manager; a disabled configuration in Awake merely leaves it idle.
void QualityManager::_OnVSInitialized() {
    _UpdateRemoteConfig();
    if (!_remoteConfig.enabled)
        platform::Destroy(gameObject());
}

void QualityManager::_SetupResolutionAndTargetFPSForQualityLevel() {
    const int q = QualitySettings::GetQualityLevel();
    const auto& factors = _remoteConfig.screenResolutionforQualitySetting;
    float factor = 1.0f;
    if (q >= 0 && q < static_cast<int>(factors.size())) {
        // A factor of 0.3 is raised to 0.5 and one of 1.2 cut to 1. A level without an entry keeps
        // the full size and logs an error.
        factor = platform::Mathf::Clamp(factors[static_cast<std::size_t>(q)], 0.5f, 1.0f);
    } else {
        Log::Error(std::string(LOG_PREFIX) +
                   "Incorrect definition of 'screenResolutionforQualitySetting'");
    }
    // The cast drops the fraction: 0.75 of 1334 is 1000.5, which becomes 1000.
    platform::Screen::SetResolution(static_cast<int>(factor * _originalScreenWidth),
                                    static_cast<int>(factor * _originalScreenHeight), true);
    Info(fmt::format("Resolution: {} x {}", platform::Screen::width(), platform::Screen::height()));

    if (_remoteConfig.adjustFrameRate) {
        const auto& targets = _remoteConfig.targetFPS;
        // A level without an entry leaves the present target frame rate as it is.
        if (q >= 0 && q < static_cast<int>(targets.size()))
            platform::Application::targetFrameRate = targets[static_cast<std::size_t>(q)];
        Info(fmt::format("TargetFrameRate: {} fps", platform::Application::targetFrameRate));
    }

    // Worked out after the target frame rate is set, because the FPS limits are written for 60 FPS
    // and scaled to the target. At a target of 30 the factor is 0.5, so an upper limit of 58 means
    // 29 FPS, and frames shorter than about 0.0345 s count as fast.
    const float f = CurrentFrameRateFactor();
    _minFrameTimeThreshold = 1.0f / (f * _remoteConfig.upperFPSThreshold);
    _maxFrameTimeThreshold = 1.0f / (f * _remoteConfig.lowerFPSThreshold);
}

void QualityManager::Update() {
    // Measures only once the delay is over, while a window is open and while the game's time is
    // running.
    if (!(Time::realtimeSinceStartup() > _startTime && _nextCheckCountDown > 0.0f &&
          Time::timeScale() != 0.0f))
        return;
    const float dt = Time::unscaledDeltaTime();
    ++_nbFramesTotalInWindow;
    // A frame between the two limits, or exactly on one, adds to the total alone and so lowers
    // both ratios.
    if (dt < _minFrameTimeThreshold)
        ++_nbFramesOverUpperFPS;
    else if (dt > _maxFrameTimeThreshold)
        ++_nbFramesUnderLowerFPS;
    _nextCheckCountDown -= dt;
    if (_nextCheckCountDown <= 0.0f)
        _EndFrameRateCheckWindow();
}

void QualityManager::_EndFrameRateCheckWindow() {
    const int q = QualitySettings::GetQualityLevel();
    // Guards the divisions below. Update counts a frame before it calls this method, so the total
    // is at least 1 on that path.
    if (_nbFramesTotalInWindow == 0) {
        Log::Warning(std::string(LOG_PREFIX) + "Found 0 frame in the adjustment window.");
        return;
    }
    const auto total = static_cast<float>(_nbFramesTotalInWindow);
    // With 300 frames in the window, 285 of them fast, the ratio is 0.95. A frame is never both
    // fast and slow, so the two ratios add up to at most 1, and both can pass their limits only if
    // those limits add up to less than 1.
    const float fastRatio = static_cast<float>(_nbFramesOverUpperFPS) / total;
    const float slowRatio = static_cast<float>(_nbFramesUnderLowerFPS) / total;

    if (q < _remoteConfig.maxQualityLevel &&
        fastRatio > _remoteConfig.maxFrameRatioOverUpperThreshold) {
        const int next = q + 1;
        const auto& required = _remoteConfig.memoryRequirementForUpgradeToQualityLevel;
        const int memory = platform::DeviceInfo::SystemMemoryMB();
        if (next < 0 || next >= static_cast<int>(required.size())) {
            // A remote table too short for the level: refuse the step rather than guess, and
            // say so once: the same window ends the same way every few seconds.
            if (!_missingMemoryRequirementReported)
                Log::Error(
                    fmt::format("{}Not upgrading quality level to {} because "
                                "'memoryRequirementForUpgradeToQualityLevel' has no entry for it",
                                LOG_PREFIX, next));
            _missingMemoryRequirementReported = true;
        } else if (memory >= required[static_cast<std::size_t>(next)]) {
            ApplyQuality(next);
            // Holds back the next measurement, so that frames right after the change do not count
            // towards another one.
            _startTime = Time::realtimeSinceStartup() + _remoteConfig.idleTimeAfterQualityChange;
        } else {
            Info(fmt::format("Not upgrading quality level to {} ", next) +
                 "because of memory requirement for this quality level " +
                 fmt::format("(system={}MB / ", memory) +
                 fmt::format("required={}MB)", required[static_cast<std::size_t>(next)]));
        }
    }
    // Uses the level read at the top of the method. Going down has no memory check, only the
    // configured minimum.
    if (q > _remoteConfig.minQualityLevel &&
        slowRatio > _remoteConfig.maxFrameRatioUnderLowerThreshold) {
        ApplyQuality(q - 1);
        _startTime = Time::realtimeSinceStartup() + _remoteConfig.idleTimeAfterQualityChange;
    }

    const float f = CurrentFrameRateFactor();
    Info(fmt::format(
        "QualityTuner check:\n  nbFramesTotalInWindow={0}\n  avgFPS={1}\n  "
        "nbFramesUnderLowerFPS({2})={3} ({4}% ratio [thshold: {5}%])\n  "
        "nbFramesOverUpperFPS({6})={7} ({8}% ratio [thshold: {9}%])\n  currentQualityLevel={10}\n",
        _nbFramesTotalInWindow, total / _remoteConfig.framerateCheckWindowSeconds,
        _remoteConfig.lowerFPSThreshold * f, _nbFramesUnderLowerFPS, slowRatio * 100.0f,
        _remoteConfig.maxFrameRatioUnderLowerThreshold * 100.0f,
        _remoteConfig.upperFPSThreshold * f, _nbFramesOverUpperFPS, fastRatio * 100.0f,
        _remoteConfig.maxFrameRatioOverUpperThreshold * 100.0f,
        QualitySettings::GetQualityLevel()));

    // Cleared last, since ApplyQuality and the log line above still read the counts.
    _nbFramesUnderLowerFPS = 0;
    _nbFramesOverUpperFPS = 0;
    _nbFramesTotalInWindow = 0;
    _nextCheckCountDown = _remoteConfig.framerateCheckWindowSeconds;
}

// The argument gives only the direction: from level 1, a request for 4 moves to 2. The level is
// read back afterwards, so a step the engine did not take ends here with nothing saved, raised or
// reported.
void QualityManager::ApplyQuality(int level) {
    const int q0 = QualitySettings::GetQualityLevel();
    if (level < q0)
        QualitySettings::DecreaseLevel();
    else if (level > q0)
        QualitySettings::IncreaseLevel();
    const int q1 = QualitySettings::GetQualityLevel();
    if (q1 == q0)
        return;
    // Saved so that the next configuration load starts from this level instead of the memory
    // table.
    platform::PlayerPrefs::SetInt(QUALITY_LEVEL_KEY, q1);
    platform::PlayerPrefs::Save();
    // Listeners already find the new level in the engine, but the resolution and the target frame
    // rate follow only further down.
    OnQualityChanged.Invoke();

    // Taken before the setup below can change the target, so the logged limit belongs to the rate
    // at which the frames were measured.
    const float f = CurrentFrameRateFactor();
    Info(
        fmt::format("Quality changed from {} '{}' ", q0, LevelName(q0)) +
        fmt::format("to {} '{}' ", q1, LevelName(q1)) +
        fmt::format("- {}frames/{} ", _nbFramesOverUpperFPS, _nbFramesTotalInWindow) +
        fmt::format("over {}FPS ", _remoteConfig.upperFPSThreshold * f) +
        fmt::format("(more than {:.1f}%)", _remoteConfig.maxFrameRatioOverUpperThreshold * 100.0f));

    _SetupResolutionAndTargetFPSForQualityLevel();

    const auto total = static_cast<float>(_nbFramesTotalInWindow);
    // The method is public and can be called with no frame counted yet; the ratio is then 0
    // instead of a division by zero.
    const auto ratio = [total](int n) { return total > 0 ? static_cast<float>(n) / total : 0.0f; };
    const platform::AnalyticsProperties properties = {
        {"avgFPS", total / _remoteConfig.framerateCheckWindowSeconds},
        {"nbFramesUnderLowerFPS", _nbFramesUnderLowerFPS},
        {"ratioFramesUnderLowerFPS", ratio(_nbFramesUnderLowerFPS)},
        {"thsholdRatioFramesUnderLowerFPS", _remoteConfig.maxFrameRatioUnderLowerThreshold},
        {"nbFramesOverUpperFPS", _nbFramesOverUpperFPS},
        {"ratioFramesOverUpperFPS", ratio(_nbFramesOverUpperFPS)},
        {"thsholdRatioFramesOverUpperFPS", _remoteConfig.maxFrameRatioOverUpperThreshold},
        {"currentQualityLevel", q1},
        {"qualityLevelChange", q1 - q0},
        {"nbFramesTotalInWindow", _nbFramesTotalInWindow},
    };
    platform::PublisherSdk::Instance().TrackEvent(
        ANALYTICS_EVENT, properties, platform::AnalyticsEventType::Custom, _analyticsProviders);
}

}  // namespace game
