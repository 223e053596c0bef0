#pragma once
// A scripted publisher SDK for tests: it answers as the script says and records every call.
//
//     auto sdk = std::make_shared<FakePublisherSdk>();
//     sdk->script.rewardEarned = false;
//     PublisherSdk::SetInstance(sdk);
//     ... play ...
//     EXPECT_EQ(sdk->rewardedVideos, std::vector<std::string>{"ChestRoom"});

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/PublisherSdk.h"

namespace platform {

class FakePublisherSdk final : public PublisherSdk {
  public:
    enum class Init { Now, AfterFrames, Never };

    struct Script {
        Init init = Init::Now;
        /// With Init::AfterFrames: initialised in the Update of this many frames after creation.
        int initAfterFrames = 1;
        bool rewardedVideoAvailable = true;
        /// What a rewarded video that is shown reports.
        bool rewardEarned = true;
        /// Whether interstitials are shown (false: each one calls back at once, unshown).
        bool interstitialShown = true;
        /// Adverts that are shown stay open until FinishAdvert(); otherwise they close at once.
        bool holdAdverts = false;
    };

    struct GameFinishedCall {
        bool won = false;
        float score = 0;
        std::string levelText;
        bool operator==(const GameFinishedCall&) const = default;
    };
    struct TrackedEvent {
        std::string name;
        AnalyticsProperties properties;
        AnalyticsEventType type = AnalyticsEventType::Custom;
        std::vector<AnalyticsProvider> providers;
    };

    FakePublisherSdk();
    explicit FakePublisherSdk(Script s);

    /// Changeable at any time; read at each call.
    Script script;
    /// The remote records by key, as JSON; GetRemoteConfig parses them as the local SDK would.
    std::map<std::string, nlohmann::json, std::less<>> remoteRecords;

    // What the game asked for, in order.
    std::vector<std::string> calls;  ///< every operation's name, in call order
    int interstitialsRequested = 0;
    int interstitialsShown = 0;
    std::vector<std::string> rewardedVideos;  ///< placement tags of the videos shown
    std::vector<std::string> gamesStarted;
    std::vector<GameFinishedCall> gamesFinished;
    std::vector<TrackedEvent> events;
    std::vector<InterstitialConditions> conditions;
    bool bannerShown = false;
    bool crossPromoShown = false;

    /// Initialises now (raises the initialisation-finished event), whatever the script says.
    void FinishInit() { ReportInitialized(); }
    /// With holdAdverts: closes the open advert and calls its callback. Returns false when none
    /// is open.
    bool FinishAdvert();
    bool IsAdvertOpen() const { return static_cast<bool>(pendingInterstitial_ || pendingReward_); }
    /// Closes the privacy screen (raises onPrivacySettingsClosed).
    void ClosePrivacySettings();
    int FramesSeen() const { return frames_; }

    void ShowInterstitial(InterstitialCallback onComplete) override;
    void ShowRewardedVideo(std::string placementTag, RewardCallback onResult) override;
    bool IsRewardedVideoAvailable() const override;
    using PublisherSdk::SetInterstitialDisplayConditions;
    void SetInterstitialDisplayConditions(const InterstitialConditions& conditions) override;
    void ShowBanner() override;
    void HideBanner() override;
    void ShowCrossPromo() override;
    void HideCrossPromo() override;
    void GameStarted(std::string_view levelText) override;
    void GameFinished(bool won, float score, std::string_view levelText) override;
    void TrackEvent(std::string_view name, const AnalyticsProperties& properties,
                    AnalyticsEventType type,
                    const std::vector<AnalyticsProvider>& providers) override;
    void ShowPrivacySettings() override;
    bool IsPrivacySettingsOpen() const override { return privacyOpen_; }
    std::optional<nlohmann::json> RemoteRecordJson(std::string_view key) const override;
    std::string RemoteConfigSource() const override { return "fake remote configuration"; }
    void Update() override;

  private:
    InterstitialCallback pendingInterstitial_;
    RewardCallback pendingReward_;
    bool pendingIsReward_ = false;
    bool privacyOpen_ = false;
    int frames_ = 0;
};

}  // namespace platform
