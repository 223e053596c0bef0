#pragma once
// The publisher's SDK as the game sees it: adverts (interstitials, rewarded videos, the banner,
// the cross-promotion), analytics reports, the remote configuration and the privacy screen.
// One implementation is in use at a time, reached through PublisherSdk::Instance(): the local
// one when the game runs (LocalPublisherSdk), a scripted one in tests (FakePublisherSdk).
// Every callback runs on the main thread, inside a frame, never inside the call that asked
// unless the call's contract says "at once".

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/Event.h"
#include "platform/base/Log.h"

namespace platform {

/// Where an analytics event is sent.
enum class AnalyticsProvider { GameAnalytics, PublisherAnalytics, Mixpanel };
/// The kind of an analytics event; the game sends only custom events.
enum class AnalyticsEventType { Custom };

std::string_view ToString(AnalyticsProvider provider);
std::string_view ToString(AnalyticsEventType type);

/// One property value of an analytics event: a flag, a whole number, a number or a text.
class AnalyticsValue {
  public:
    AnalyticsValue(bool v) : value_(v) {}
    AnalyticsValue(int v) : value_(static_cast<std::int64_t>(v)) {}
    AnalyticsValue(std::int64_t v) : value_(v) {}
    AnalyticsValue(float v) : value_(v) {}
    AnalyticsValue(double v) : value_(v) {}
    AnalyticsValue(std::string v) : value_(std::move(v)) {}
    AnalyticsValue(const char* v) : value_(std::string(v)) {}

    const std::variant<bool, std::int64_t, float, double, std::string>& value() const {
        return value_;
    }
    /// Floats are written with their shortest text (0.2f as 0.2).
    nlohmann::json ToJson() const;
    bool operator==(const AnalyticsValue&) const = default;

  private:
    std::variant<bool, std::int64_t, float, double, std::string> value_;
};

using AnalyticsProperties = std::map<std::string, AnalyticsValue, std::less<>>;

/// The pacing of interstitials, as the remote configuration gives it. Zero means no limit.
struct InterstitialConditions {
    /// No interstitial in the first seconds after the SDK started (real time).
    int delayInSecondsBeforeFirstInterstitialAd = 0;
    /// At least this long between two interstitials...
    int delayInSecondsBetweenInterstitialAds = 0;
    /// ...unless this many games have finished since the last one (0: only the delay counts).
    int maxGamesBetweenInterstitialAds = 0;
    /// No interstitial this soon after a rewarded video closed.
    int delayInSecondsBetweenRewardedVideoAndInterstitial = 0;

    bool operator==(const InterstitialConditions&) const = default;
};

/// A remote configuration record: a plain struct with a default on every field, the name it
/// has in the remote configuration, and a reader that keeps the default of every field it
/// cannot read and reports it:
///     static constexpr const char* REMOTE_KEY = "ABTestConfig";
///     static ABTestConfig FromJson(const nlohmann::json&, std::vector<std::string>* problems);
template <class T>
concept RemoteRecord = std::is_default_constructible_v<T> &&
    requires(const nlohmann::json& j, std::vector<std::string>* problems) {
    { T::REMOTE_KEY } -> std::convertible_to<std::string_view>;
    { T::FromJson(j, problems) } -> std::same_as<T>;
};

class PublisherSdk {
  public:
    using InterstitialCallback = std::function<void()>;
    using RewardCallback = std::function<void(bool success)>;

    PublisherSdk() = default;
    virtual ~PublisherSdk() = default;
    PublisherSdk(const PublisherSdk&) = delete;
    PublisherSdk& operator=(const PublisherSdk&) = delete;

    /// The SDK in use. When none was installed, a local SDK without remote configuration is
    /// installed on first use. Also makes sure the current engine drives it every frame.
    static PublisherSdk& Instance();
    /// The SDK in use, or nullptr when none is installed (installs none).
    static PublisherSdk* Current();
    /// Installs the SDK to use from now on (nullptr: back to none). Install it after the engine
    /// exists so that it is driven from the first frame.
    static void SetInstance(std::shared_ptr<PublisherSdk> sdk);
    /// Forgets the installed SDK.
    static void ResetForTests() { SetInstance(nullptr); }

    // ---- adverts ----

    /// Shows an interstitial if the display conditions allow one and one can be shown;
    /// `onComplete` (may be empty) is called once: when the advert closes, or at once when
    /// none is shown.
    virtual void ShowInterstitial(InterstitialCallback onComplete) = 0;
    /// Shows a rewarded video. `onResult` (may be empty) is called once with true only when the
    /// video was watched to the end; with false at once when none is available. The tag names
    /// the place in the game that offered it (may be empty).
    virtual void ShowRewardedVideo(std::string placementTag, RewardCallback onResult) = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    /// Sets the pacing of interstitials; the conditions hold until set again.
    virtual void SetInterstitialDisplayConditions(const InterstitialConditions& conditions) = 0;
    /// The same, in the order the remote pacing record lists them.
    void SetInterstitialDisplayConditions(int delayBeforeFirst, int delayBetween,
                                          int maxGamesBetween, int delayAfterRewardedVideo) {
        SetInterstitialDisplayConditions(InterstitialConditions{
            delayBeforeFirst, delayBetween, maxGamesBetween, delayAfterRewardedVideo});
    }
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void ShowCrossPromo() = 0;
    virtual void HideCrossPromo() = 0;

    // ---- reports ----

    /// A level started; `levelText` is the level number as five digits ("00007").
    virtual void GameStarted(std::string_view levelText) = 0;
    /// A level ended, won or lost, with its score value and level text.
    virtual void GameFinished(bool won, float score, std::string_view levelText) = 0;
    virtual void TrackEvent(std::string_view name, const AnalyticsProperties& properties,
                            AnalyticsEventType type,
                            const std::vector<AnalyticsProvider>& providers) = 0;

    // ---- privacy ----

    /// Opens the privacy settings screen; onPrivacySettingsOpened and, when the player closes
    /// it, onPrivacySettingsClosed are raised.
    virtual void ShowPrivacySettings() = 0;
    virtual bool IsPrivacySettingsOpen() const = 0;
    Event<> onPrivacySettingsOpened;
    Event<> onPrivacySettingsClosed;

    // ---- initialisation and remote configuration ----

    /// True once the SDK has finished starting (the remote configuration is then in).
    bool IsInitialized() const { return initialized_; }
    /// Adds a callback to the initialisation-finished event; when the SDK is already
    /// initialised the callback is also called at once. The event is raised once.
    Event<>::Handle SubscribeOnInitFinished(std::function<void()> callback,
                                            const void* owner = nullptr);
    void UnsubscribeOnInitFinished(Event<>::Handle handle) { onInitFinished_.Remove(handle); }
    void UnsubscribeOnInitFinishedOwner(const void* owner) { onInitFinished_.RemoveOwner(owner); }

    /// The remote record of type T, or a default-constructed T when the remote configuration
    /// has none. Fields that cannot be read keep their defaults and are logged in one line.
    template <RemoteRecord T>
    T GetRemoteConfig() const;

    /// The raw JSON of a remote record, or nothing when there is none.
    virtual std::optional<nlohmann::json> RemoteRecordJson(std::string_view key) const = 0;
    /// Where the remote configuration comes from, for log lines ("remote.json").
    virtual std::string RemoteConfigSource() const { return "remote configuration"; }

    // ---- driven by the engine ----

    /// Once per frame, after the game's updates (real time: adverts run while the time scale
    /// is 0).
    virtual void Update() {}
    /// Once per frame when the frame is drawn: overlays go over everything else.
    virtual void Render() {}

  protected:
    /// Marks the SDK initialised and raises the initialisation-finished event (once).
    void ReportInitialized();

  private:
    Event<> onInitFinished_;
    bool initialized_ = false;
};

template <RemoteRecord T>
T PublisherSdk::GetRemoteConfig() const {
    const std::optional<nlohmann::json> json = RemoteRecordJson(T::REMOTE_KEY);
    if (!json)
        return T{};
    std::vector<std::string> problems;
    T record = T::FromJson(*json, &problems);
    if (!problems.empty()) {
        std::string line = RemoteConfigSource() + ": ";
        for (std::size_t i = 0; i < problems.size(); ++i)
            line += (i ? "; " : "") + problems[i];
        Log::Warning(line + " (those fields keep their defaults)");
    }
    return record;
}

}  // namespace platform
