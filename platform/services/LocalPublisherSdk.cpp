/*
 * Runs the publisher SDK on real frame time: Update adds up elapsed_, which paces interstitials,
 * ends initialisation and stamps the reports. An advert lives in advert_ from a Show call until
 * CloseAdvert, which hands control back to the game through the callback. Control rectangles are
 * computed on demand from the screen size, and ButtonRect also decides whether a control can be
 * pressed at all. Remote records are read once, at construction, while each report is appended to
 * its file as it comes.
 */
#include "platform/services/LocalPublisherSdk.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <utility>

#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/services/Reachability.h"
#include "platform/storage/Json.h"
#include "platform/time/Time.h"

namespace platform {
LocalPublisherSdk::LocalPublisherSdk(LocalPublisherSdkOptions options)
    : options_(std::move(options)) {
    LoadRemoteConfig();
}

void LocalPublisherSdk::LoadRemoteConfig() {
    const std::filesystem::path& file = options_.remoteConfigFile;
    if (file.empty())
        return;
    JsonParseResult parsed = ParseJsonFile(file);
    if (!parsed) {
        Log::WarningF("Remote configuration: {}; every record keeps its defaults", parsed.error);
        return;
    }
    if (!parsed.value.is_object()) {
        Log::WarningF(
            "Remote configuration: {}: should be a JSON object of records by name, not {}; "
            "every record keeps its defaults",
            file.string(), parsed.value.type_name());
        return;
    }
    std::string problems;
    for (auto& [key, record] : parsed.value.items()) {
        if (record.is_object()) {
            // The record is a reference into parsed, which is dropped when this method ends, so it
            // is moved rather than deep-copied.
            remote_[key] = std::move(record);
            continue;
        }
        problems +=
            fmt::format("{}record '{}' should be an object, not {}", problems.empty() ? "" : "; ",
                        Log::Excerpt(key), record.type_name());
        if (problems.size() > 1000) {
            problems += "; ...";
            break;
        }
    }
    if (!problems.empty()) {
        Log::WarningF("Remote configuration: {}: {} (those records keep their defaults)",
                      file.string(), problems);
    }
}

std::optional<nlohmann::json> LocalPublisherSdk::RemoteRecordJson(std::string_view key) const {
    // The caller gets its own copy of the record, so changing it leaves remote_ as it was.
    if (auto it = remote_.find(key); it != remote_.end())
        return *it;
    return std::nullopt;
}

std::string LocalPublisherSdk::RemoteConfigSource() const {
    return "Remote configuration: " + options_.remoteConfigFile.string();
}

void LocalPublisherSdk::Update() {
    // Time moves first, so callbacks and reports made during this Update see the same elapsed_.
    elapsed_ += Time::unscaledDeltaTime();
    // Touches come before the countdown: a tap on a rewarded video is judged by the time counted
    // up to the previous frame, even if this frame would have completed it.
    TakeTouches();
    if (!IsInitialized() && elapsed_ >= options_.initDelaySeconds)
        ReportInitialized();
    // The frame that opened the advert is not counted, since its delta covers time before the
    // advert was there. Opened in frame 10 with steady 0.5 s frames, a 3 s advert has watched 0.5
    // s in frame 11 and 3 s in frame 16. This also holds for an advert opened by a callback from
    // TakeTouches just above.
    if (advert_ && Time::frameCount() != advert_->openedFrame) {
        advert_->watched += Time::unscaledDeltaTime();
        // At most one advert closes here per Update; one opened by its callback starts counting in
        // the next frame.
        if (options_.autoClose && advert_->watched >= advert_->seconds)
            CloseAdvert();
    }
}

// ---- adverts ----------------------------------------------------------------------------------

void LocalPublisherSdk::ShowInterstitial(InterstitialCallback onComplete) {
    // A refused interstitial still completes, inside this very call, so a game that waits for
    // onComplete goes on either way. The pacing is left untouched.
    if (advert_ || Reachability::IsOffline() || !pacing_.CanShow(elapsed_)) {
        if (onComplete)
            onComplete();
        return;
    }
    // The delay runs from the opening, not the close: with a 60 s delay, one opened at 100 s and
    // closed at 110 s allows the next from 160 s.
    pacing_.InterstitialShown(elapsed_);
    advert_ = Advert{.rewarded = false,
                     .seconds = options_.interstitialSeconds,
                     .openedFrame = Time::frameCount(),
                     .onComplete = std::move(onComplete)};
}

void LocalPublisherSdk::ShowRewardedVideo(std::string placementTag, RewardCallback onResult) {
    // A refusal reports false at once, before this call returns. The pacing is not asked, as it
    // limits interstitials only.
    if (advert_ || !IsRewardedVideoAvailable()) {
        if (onResult)
            onResult(false);
        return;
    }
    advert_ = Advert{.rewarded = true,
                     .placementTag = std::move(placementTag),
                     .seconds = options_.rewardedVideoSeconds,
                     .openedFrame = Time::frameCount(),
                     .onResult = std::move(onResult)};
}

bool LocalPublisherSdk::IsRewardedVideoAvailable() const {
    return options_.rewardedVideosAvailable && !Reachability::IsOffline();
}

void LocalPublisherSdk::SetInterstitialDisplayConditions(const InterstitialConditions& c) {
    pacing_.SetConditions(c);
}

float LocalPublisherSdk::AdvertSecondsLeft() const {
    // The countdown goes on adding to watched after it ends, so the difference is held at zero.
    return advert_ ? std::max(0.0f, advert_->seconds - advert_->watched) : 0.0f;
}

// The advert is gone before its callback runs, so the callback may ask for the next one.
void LocalPublisherSdk::CloseAdvert() {
    // Needs an open advert: the callers check advert_ before they get here.
    Advert advert = std::move(*advert_);
    advert_.reset();
    if (advert.rewarded) {
        // Noted even for a skipped video, and before the callback, so that an interstitial
        // requested from onResult already meets the rewarded-video delay.
        pacing_.RewardedVideoClosed(elapsed_);
        if (advert.onResult)
            advert.onResult(advert.watched >= advert.seconds);
    } else if (advert.onComplete) {
        advert.onComplete();
    }
}

// ---- privacy ----------------------------------------------------------------------------------

void LocalPublisherSdk::ShowPrivacySettings() {
    // A second request while the panel is open must not raise the opened event again.
    if (privacyOpen_)
        return;
    privacyOpen_ = true;
    onPrivacySettingsOpened.Invoke();
}

void LocalPublisherSdk::ClosePrivacySettings() {
    // Cleared before the event, so a listener sees the panel as closed and may open it again.
    privacyOpen_ = false;
    onPrivacySettingsClosed.Invoke();
}

// ---- layout and controls ----------------------------------------------------------------------

OverlayPanel LocalPublisherSdk::topPanel() const {
    if (advert_)
        return advert_->rewarded ? OverlayPanel::RewardedVideo : OverlayPanel::Interstitial;
    return privacyOpen_ ? OverlayPanel::PrivacySettings : OverlayPanel::None;
}

LocalPublisherSdk::Layout LocalPublisherSdk::LayoutNow() {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The smaller ratio wins, so the design fits both ways: 1080 x 2400 gives min(1, 1.25) = 1,
    // and 540 x 1920 gives min(0.5, 1) = 0.5.
    const float u = std::min(w / 1080.0f, h / 1920.0f);
    Layout l;
    l.unit = u;
    l.screen = {0, 0, w, h};
    // Positions are bottom-left corners, so this button ends 300 - 260 = 40 units from the right
    // edge and 170 - 120 = 50 units below the top.
    l.advertClose = {w - 300 * u, h - 170 * u, 260 * u, 120 * u};
    l.advertCard = {(w - 960 * u) / 2, (h - 1200 * u) / 2, 960 * u, 1200 * u};
    l.bannerStrip = {0, 0, w, 160 * u};
    l.bannerClose = {w - 115 * u, 35 * u, 90 * u, 90 * u};
    l.promoTile = {30 * u, h - 580 * u, 300 * u, 360 * u};
    // Built from the tile's far corner, so it must follow promoTile; 78 - 70 leaves a margin of 8
    // units on both sides.
    l.promoClose = {l.promoTile.xMax() - 78 * u, l.promoTile.yMax() - 78 * u, 70 * u, 70 * u};
    l.privacyPanel = {(w - 920 * u) / 2, (h - 1100 * u) / 2, 920 * u, 1100 * u};
    l.privacyClose = {(w - 420 * u) / 2, l.privacyPanel.y + 70 * u, 420 * u, 130 * u};
    return l;
}

std::optional<Rect> LocalPublisherSdk::ButtonRect(OverlayButton button) const {
    const Layout l = LayoutNow();
    switch (button) {
        case OverlayButton::AdvertClose:
            return advert_ ? std::optional(l.advertClose) : std::nullopt;
        case OverlayButton::PrivacyClose:
            // An advert covers the privacy panel, so the panel's button counts as not shown until
            // the advert closes.
            return privacyOpen_ && !advert_ ? std::optional(l.privacyClose) : std::nullopt;
        case OverlayButton::BannerClose:
            return banner_ ? std::optional(l.bannerClose) : std::nullopt;
        case OverlayButton::CrossPromoClose:
            return crossPromo_ ? std::optional(l.promoClose) : std::nullopt;
    }
    return std::nullopt;
}

bool LocalPublisherSdk::Press(OverlayButton button) {
    // For AdvertClose this also proves that advert_ is set before it is dereferenced below.
    if (!ButtonRect(button))
        return false;
    switch (button) {
        case OverlayButton::AdvertClose:
            // A rewarded video may be skipped at any moment, at the cost of its reward; an
            // interstitial at 2.9 of 3 s refuses.
            if (!advert_->rewarded && advert_->watched < advert_->seconds)
                return false;
            CloseAdvert();
            return true;
        case OverlayButton::PrivacyClose:
            ClosePrivacySettings();
            return true;
        case OverlayButton::BannerClose:
            banner_ = false;
            return true;
        case OverlayButton::CrossPromoClose:
            crossPromo_ = false;
            return true;
    }
    return false;
}

// Under a full-screen overlay only its own close button answers; otherwise the banner's and
// the tile's.
std::optional<OverlayButton> LocalPublisherSdk::ButtonAt(glm::vec2 p) const {
    auto hit = [&](OverlayButton b) {
        const std::optional<Rect> r = ButtonRect(b);
        return r && r->Contains(p);
    };
    if (advert_ || privacyOpen_) {
        const OverlayButton close =
            advert_ ? OverlayButton::AdvertClose : OverlayButton::PrivacyClose;
        return hit(close) ? std::optional(close) : std::nullopt;
    }
    for (OverlayButton b : {OverlayButton::BannerClose, OverlayButton::CrossPromoClose}) {
        if (hit(b))
            return b;
    }
    return std::nullopt;
}

bool LocalPublisherSdk::Tap(glm::vec2 p) {
    if (const std::optional<OverlayButton> b = ButtonAt(p)) {
        // The result is ignored on purpose: a close button that is not active yet still takes the
        // tap.
        Press(*b);
        return true;
    }
    if (topPanel() != OverlayPanel::None)
        return true;
    const Layout l = LayoutNow();
    // The banner and the tile take taps on their whole area, not just on their buttons.
    return (banner_ && l.bannerStrip.Contains(p)) || (crossPromo_ && l.promoTile.Contains(p));
}

// A control is pressed by a touch that went down and came up on it.
void LocalPublisherSdk::TakeTouches() {
    for (const Touch& t : Input::touches()) {
        if (t.phase != TouchPhase::Ended)
            continue;
        // Looked up afresh for each touch, because an earlier one may have closed an overlay and
        // changed which controls answer.
        const std::optional<OverlayButton> b = ButtonAt(t.position);
        if (b && ButtonAt(t.rawPosition) == b)
            Press(*b);
    }
}

// ---- reports ----------------------------------------------------------------------------------

void LocalPublisherSdk::AppendReport(const char* file, nlohmann::json line) {
    const std::filesystem::path dir =
        options_.reportDir.empty() ? Application::DataDir() : options_.reportDir;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path path = dir / file;
    const std::string text = JsonText(line) + '\n';
    // For a file that does not exist yet this sets ec, which skips the rotation below.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // With a limit of 1000 bytes, a file of 950 and a line of 60 rotates first, as 1010 is over.
    // An empty file is never rotated, so a line longer than the limit is still written whole.
    if (!ec && size > 0 && size + text.size() > options_.reportFileLimit) {
        std::filesystem::path older = path;
        // Appends to the name itself, giving "games.jsonl.1"; the / operator would make a path
        // inside a folder.
        older += ".1";
        std::filesystem::rename(path, older, ec);
    }
    // Binary mode keeps the newline one byte on every platform, so the size computed above matches
    // what is written.
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << text;
    // Flushed before the check, since a failed write may otherwise stay hidden in the buffer.
    out.flush();
    if (!out && !reportFailureLogged_) {
        reportFailureLogged_ = true;
        Log::WarningF("Publisher reports: cannot write {}; reports are dropped", path.string());
    }
}

void LocalPublisherSdk::GameStarted(std::string_view levelText) {
    // Each inner list is a pair that starts with a string, which makes nlohmann build an object
    // and not an array.
    nlohmann::json line = {{"event", "game_started"}, {"level", std::string(levelText)}};
    line["t"] = elapsed_;
    AppendReport(GAMES_FILE, std::move(line));
}

void LocalPublisherSdk::GameFinished(bool won, float score, std::string_view levelText) {
    // Lost games count towards the pacing as well as won ones.
    pacing_.GameFinished();
    nlohmann::json line = {{"event", "game_finished"},
                           {"won", won},
                           {"score", JsonFloat(score)},
                           {"level", std::string(levelText)}};
    line["t"] = elapsed_;
    AppendReport(GAMES_FILE, std::move(line));
}

void LocalPublisherSdk::TrackEvent(std::string_view name, const AnalyticsProperties& properties,
                                   AnalyticsEventType type,
                                   const std::vector<AnalyticsProvider>& providers) {
    // Created as an object so that an event without properties writes {} and not null; the array
    // below does the same for providers.
    nlohmann::json props = nlohmann::json::object();
    for (const auto& [key, value] : properties)
        props[key] = value.ToJson();
    nlohmann::json names = nlohmann::json::array();
    for (AnalyticsProvider p : providers)
        names.push_back(std::string(ToString(p)));
    nlohmann::json line = {{"event", std::string(name)},
                           {"type", std::string(ToString(type))},
                           {"providers", std::move(names)},
                           {"properties", std::move(props)}};
    line["t"] = elapsed_;
    AppendReport(ANALYTICS_FILE, std::move(line));
}

}  // namespace platform
