#pragma once
// The publisher SDK of a game that runs on its own: the remote configuration comes from a JSON
// file (--remote-config), adverts are the game's own overlays, and reports are JSON lines in the
// data folder.
//
// Remote configuration: one JSON object whose members are records by name,
//     {"ABTestConfig": {"BonusLevelEnabled": true}, "AdFrequencyConfiguration": {...}}
// A file that is missing, unreadable, not JSON or not such an object gives one log line naming
// it and the problem; the records then keep their defaults. Fields are read when the game asks
// for its record (PublisherSdk::GetRemoteConfig).
//
// Initialisation finishes after a short real-time delay, counted in the engine's frames.
//
// Overlays, drawn over everything and run in real time (the game pauses itself under them):
//  - interstitial: full screen, a countdown, then a close button;
//  - rewarded video: full screen, a countdown to the reward and a skip button; the reward is
//    granted only when the countdown ran out before the player closed it;
//  - banner: a strip along the bottom of the screen with a close button;
//  - cross-promotion: a tile near the top-left corner with a close button;
//  - privacy settings: a panel with the privacy text and a close button.
// While an advert or the privacy panel is open it takes every touch.
//
// Reports, appended one JSON object per line:
//  - analytics.jsonl: {"t":12.5,"event":"quality_tuner","type":"custom",
//                      "providers":["GameAnalytics"],"properties":{...}}
//  - games.jsonl:     {"t":3.1,"event":"game_started","level":"00007"}
//                     {"t":40.2,"event":"game_finished","won":true,"score":1,"level":"00007"}
// where "t" is seconds of real time since the SDK started. A report file that would grow past
// its size limit first becomes "<name>.1" (replacing the one before), so reports take at most
// twice the limit on disk, the newest are always kept and no line is ever cut.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/render/Draw.h"
#include "platform/services/InterstitialPacing.h"
#include "platform/services/PublisherSdk.h"

namespace platform {

struct LocalPublisherSdkOptions {
    /// The remote configuration file; empty: none (every record keeps its defaults, no log).
    std::filesystem::path remoteConfigFile;
    /// Where reports go; empty: Application::DataDir().
    std::filesystem::path reportDir;
    /// The size in bytes past which a report file is rotated (see the header comment).
    std::uintmax_t reportFileLimit = 1024 * 1024;
    /// Real seconds from the SDK's start to the end of its initialisation.
    float initDelaySeconds = 0.5f;
    /// Real seconds an interstitial shows before it can be closed.
    float interstitialSeconds = 3.0f;
    /// Real seconds a rewarded video must run to earn its reward.
    float rewardedVideoSeconds = 5.0f;
    /// False: no rewarded video is ever available (--no-rewarded-video), so the game's "no
    /// video" paths can be tried.
    bool rewardedVideosAvailable = true;
    /// Adverts close by themselves when their countdown ends (headless runs without touches);
    /// a rewarded video closed this way earns its reward.
    bool autoClose = false;
};

/// The full-screen overlay on top, if any.
enum class OverlayPanel { None, Interstitial, RewardedVideo, PrivacySettings };
/// The controls of the overlays.
enum class OverlayButton { AdvertClose, BannerClose, CrossPromoClose, PrivacyClose };

class LocalPublisherSdk final : public PublisherSdk {
  public:
    static constexpr const char* ANALYTICS_FILE = "analytics.jsonl";
    static constexpr const char* GAMES_FILE = "games.jsonl";

    explicit LocalPublisherSdk(LocalPublisherSdkOptions options = {});

    const LocalPublisherSdkOptions& options() const { return options_; }
    /// Real seconds since the SDK started, as its frames counted them.
    double elapsedSeconds() const { return elapsed_; }

    // ---- overlays ----

    OverlayPanel topPanel() const;
    bool IsBannerShown() const { return banner_; }
    bool IsCrossPromoShown() const { return crossPromo_; }
    /// Real seconds left on the open advert's countdown (0 when none is open or it has ended).
    float AdvertSecondsLeft() const;
    /// Where a control is on the Screen (pixels, origin bottom-left), or nothing when it is not
    /// shown.
    std::optional<Rect> ButtonRect(OverlayButton button) const;
    /// What a tap at a screen position does: presses the control under it. Returns true when
    /// an overlay took the tap (every tap while a full-screen overlay is open). Touches that
    /// end this frame are tapped by Update.
    bool Tap(glm::vec2 screenPosition);
    /// Presses a control as a tap on it would. Returns false when it is not shown, or (the
    /// interstitial's close button) not active yet.
    bool Press(OverlayButton button);

    // ---- PublisherSdk ----

    void ShowInterstitial(InterstitialCallback onComplete) override;
    void ShowRewardedVideo(std::string placementTag, RewardCallback onResult) override;
    bool IsRewardedVideoAvailable() const override;
    using PublisherSdk::SetInterstitialDisplayConditions;
    void SetInterstitialDisplayConditions(const InterstitialConditions& conditions) override;
    void ShowBanner() override { banner_ = true; }
    void HideBanner() override { banner_ = false; }
    void ShowCrossPromo() override { crossPromo_ = true; }
    void HideCrossPromo() override { crossPromo_ = false; }
    void GameStarted(std::string_view levelText) override;
    void GameFinished(bool won, float score, std::string_view levelText) override;
    void TrackEvent(std::string_view name, const AnalyticsProperties& properties,
                    AnalyticsEventType type,
                    const std::vector<AnalyticsProvider>& providers) override;
    void ShowPrivacySettings() override;
    bool IsPrivacySettingsOpen() const override { return privacyOpen_; }
    std::optional<nlohmann::json> RemoteRecordJson(std::string_view key) const override;
    std::string RemoteConfigSource() const override;
    void Update() override;
    void Render() override;

  private:
    struct Advert {
        bool rewarded = false;
        std::string placementTag;
        float seconds = 0;  // length of the countdown
        float watched = 0;  // real seconds it has been on screen
        std::int64_t openedFrame = 0;
        InterstitialCallback onComplete;
        RewardCallback onResult;
    };

    // Where everything is, for the current Screen size.
    struct Layout {
        float unit = 1;  // one pixel of the 1080 x 1920 design
        Rect screen, advertClose, advertCard, bannerStrip, bannerClose, promoTile, promoClose,
            privacyPanel, privacyClose;
    };

    void LoadRemoteConfig();
    void CloseAdvert();
    void ClosePrivacySettings();
    void TakeTouches();
    std::optional<OverlayButton> ButtonAt(glm::vec2 p) const;
    void AppendReport(const char* file, nlohmann::json line);
    static Layout LayoutNow();
    void DrawAdvert(const Layout& l) const;
    void DrawPrivacy(const Layout& l) const;
    void DrawBanner(const Layout& l) const;
    void DrawCrossPromo(const Layout& l) const;

    LocalPublisherSdkOptions options_;
    nlohmann::json remote_ = nlohmann::json::object();
    InterstitialPacing pacing_;
    std::optional<Advert> advert_;
    bool banner_ = false;
    bool crossPromo_ = false;
    bool privacyOpen_ = false;
    double elapsed_ = 0;
    bool reportFailureLogged_ = false;
};

}  // namespace platform
