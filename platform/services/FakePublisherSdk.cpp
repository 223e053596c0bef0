/*
 * Stands in for the publisher SDK by noting requests in public lists and counters and answering
 * from the script. Adverts normally call back within the request itself. With holdAdverts the
 * callback is stored instead, and that stored callback is what marks an advert as open until
 * FinishAdvert takes it out and runs it. Update counts frames and can trigger a delayed
 * initialisation.
 */
#include "platform/services/FakePublisherSdk.h"

namespace platform {

FakePublisherSdk::FakePublisherSdk() : FakePublisherSdk(Script{}) {}

FakePublisherSdk::FakePublisherSdk(Script s) : script(s) {
    // Init::Now is looked at only here; setting it on the script later has no effect, and
    // FinishInit serves that case.
    if (script.init == Init::Now)
        ReportInitialized();
}

bool FakePublisherSdk::FinishAdvert() {
    if (pendingIsReward_ && pendingReward_) {
        // Emptied before the call, so the callback sees no open advert and may request the next
        // one.
        auto callback = std::exchange(pendingReward_, nullptr);
        pendingIsReward_ = false;
        callback(script.rewardEarned);
        return true;
    }
    if (pendingInterstitial_) {
        std::exchange(pendingInterstitial_, nullptr)();
        return true;
    }
    return false;
}

void FakePublisherSdk::ClosePrivacySettings() {
    if (!privacyOpen_)
        return;
    // Changed before the event, so a listener sees the screen closed and can open it again.
    privacyOpen_ = false;
    onPrivacySettingsClosed.Invoke();
}

void FakePublisherSdk::ShowInterstitial(InterstitialCallback onComplete) {
    calls.emplace_back("ShowInterstitial");
    ++interstitialsRequested;
    // An interstitial asked for while another advert is held counts as requested but not shown,
    // and calls back at once.
    const bool shown = script.interstitialShown && !IsAdvertOpen();
    if (shown)
        ++interstitialsShown;
    if (shown && script.holdAdverts) {
        // An empty callback is replaced by one that does nothing, since IsAdvertOpen recognises a
        // held advert by a non-empty function.
        pendingInterstitial_ = onComplete ? std::move(onComplete) : [] {};
        return;
    }
    if (onComplete)
        onComplete();
}

void FakePublisherSdk::ShowRewardedVideo(std::string placementTag, RewardCallback onResult) {
    calls.emplace_back("ShowRewardedVideo");
    // A refused video reports false whatever rewardEarned says, and its tag is not added to
    // rewardedVideos.
    if (!script.rewardedVideoAvailable || IsAdvertOpen()) {
        if (onResult)
            onResult(false);
        return;
    }
    rewardedVideos.push_back(std::move(placementTag));
    if (script.holdAdverts) {
        pendingReward_ = onResult ? std::move(onResult) : [](bool) {};
        pendingIsReward_ = true;
        return;
    }
    if (onResult)
        onResult(script.rewardEarned);
}

bool FakePublisherSdk::IsRewardedVideoAvailable() const {
    return script.rewardedVideoAvailable;
}

void FakePublisherSdk::SetInterstitialDisplayConditions(const InterstitialConditions& c) {
    calls.emplace_back("SetInterstitialDisplayConditions");
    conditions.push_back(c);
}

void FakePublisherSdk::ShowBanner() {
    calls.emplace_back("ShowBanner");
    bannerShown = true;
}

void FakePublisherSdk::HideBanner() {
    calls.emplace_back("HideBanner");
    bannerShown = false;
}

void FakePublisherSdk::ShowCrossPromo() {
    calls.emplace_back("ShowCrossPromo");
    crossPromoShown = true;
}

void FakePublisherSdk::HideCrossPromo() {
    calls.emplace_back("HideCrossPromo");
    crossPromoShown = false;
}

void FakePublisherSdk::GameStarted(std::string_view levelText) {
    calls.emplace_back("GameStarted");
    gamesStarted.emplace_back(levelText);
}

void FakePublisherSdk::GameFinished(bool won, float score, std::string_view levelText) {
    calls.emplace_back("GameFinished");
    gamesFinished.push_back({won, score, std::string(levelText)});
}

void FakePublisherSdk::TrackEvent(std::string_view name, const AnalyticsProperties& properties,
                                  AnalyticsEventType type,
                                  const std::vector<AnalyticsProvider>& providers) {
    calls.emplace_back("TrackEvent");
    // The name is copied into a string, because the record outlives the caller's view.
    events.push_back({std::string(name), properties, type, providers});
}

void FakePublisherSdk::ShowPrivacySettings() {
    calls.emplace_back("ShowPrivacySettings");
    // A repeated request is still listed in calls but raises no second opened event.
    if (privacyOpen_)
        return;
    privacyOpen_ = true;
    onPrivacySettingsOpened.Invoke();
}

std::optional<nlohmann::json> FakePublisherSdk::RemoteRecordJson(std::string_view key) const {
    if (auto it = remoteRecords.find(key); it != remoteRecords.end())
        return it->second;
    return std::nullopt;
}

void FakePublisherSdk::Update() {
    ++frames_;
    // With initAfterFrames at 1 the first Update reports. Using >= also covers a script switched
    // to AfterFrames late: at frame 5 with a limit of 3, the next Update reports.
    if (script.init == Init::AfterFrames && frames_ >= script.initAfterFrames)
        ReportInitialized();
}

}  // namespace platform
