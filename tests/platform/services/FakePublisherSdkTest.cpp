/*
 * Pins down how the scripted publisher SDK used by other tests behaves: what its script makes
 * adverts and initialisation do, and what it records of the calls made to it. A script is set
 * before the call it should affect, the call then answers through its callback or at a later
 * frame, and the test reads the callback's locals and the recorded lists. Adverts answer within
 * the call itself unless they are held.
 */
#include "platform/services/FakePublisherSdk.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/scene/Engine.h"
#include "tests/support/ServicesTestSupport.h"

namespace platform {
namespace {

using services_test::TuningRecord;

class FakePublisherSdkTest : public ::testing::Test {
  protected:
    Engine engine;
};

TEST_F(FakePublisherSdkTest, AdvertsAnswerAsScripted) {
    struct Case {
        bool available, earned, interstitialShown, expectedReward;
    };
    // The last row sets a reward as earned while no video is available: availability decides
    // first, so the answer is still false.
    const Case cases[] = {
        {true, true, true, true},
        {true, false, false, false},
        {false, true, true, false},
    };
    for (const Case& c : cases) {
        // A new object for each row, so counts recorded for one row do not carry into the next.
        FakePublisherSdk sdk;
        sdk.script.rewardedVideoAvailable = c.available;
        sdk.script.rewardEarned = c.earned;
        sdk.script.interstitialShown = c.interstitialShown;
        std::vector<bool> results;
        int completions = 0;
        EXPECT_EQ(sdk.IsRewardedVideoAvailable(), c.available);
        sdk.ShowRewardedVideo("ChestRoom", [&](bool ok) { results.push_back(ok); });
        sdk.ShowInterstitial([&] { ++completions; });
        EXPECT_EQ(results, std::vector<bool>{c.expectedReward});
        // A video shown but not earned is still recorded; one that was unavailable leaves no
        // record.
        EXPECT_EQ(sdk.rewardedVideos.size(), c.available ? 1u : 0u);
        EXPECT_EQ(completions, 1) << "an interstitial calls back whether shown or not";
        EXPECT_EQ(sdk.interstitialsShown, c.interstitialShown ? 1 : 0);
    }
}

TEST_F(FakePublisherSdkTest, HeldAdvertCallsBackOnlyWhenFinished) {
    FakePublisherSdk sdk;
    // Keeps a shown advert open until FinishAdvert is called, so a test can act while it is up.
    sdk.script.holdAdverts = true;
    int completions = 0;
    sdk.ShowInterstitial([&] { ++completions; });
    EXPECT_TRUE(sdk.IsAdvertOpen());
    sdk.ShowInterstitial([&] { ++completions; });
    // The one completion belongs to the second request, which is answered at once; the first
    // advert is still open.
    EXPECT_EQ(completions, 1) << "a second request while one is open is not shown";
    EXPECT_TRUE(sdk.FinishAdvert());
    EXPECT_EQ(completions, 2);
    // With no advert open there is nothing to finish and no callback is made.
    EXPECT_FALSE(sdk.FinishAdvert());
}

TEST_F(FakePublisherSdkTest, InitialisesNowAfterFramesOrNever) {
    struct Case {
        FakePublisherSdk::Init init;
        int afterFrames;
        int initialisedAtFrame;  // -1: never within the frames run
    };
    const Case cases[] = {{FakePublisherSdk::Init::Now, 0, 0},
                          {FakePublisherSdk::Init::AfterFrames, 3, 3},
                          {FakePublisherSdk::Init::Never, 0, -1}};
    for (const Case& c : cases) {
        auto sdk = std::make_shared<FakePublisherSdk>(
            FakePublisherSdk::Script{.init = c.init, .initAfterFrames = c.afterFrames});
        PublisherSdk::SetInstance(sdk);
        // Stays -1 if the callback never comes, which is also what the Never row expects.
        int calledAtFrame = -1;
        int frame = 0;
        // Takes frame by reference, so it records the loop's value at the moment of the call: 0
        // before the loop, or 3 during the third step.
        sdk->SubscribeOnInitFinished([&] { calledAtFrame = frame; });
        for (frame = 1; frame <= 5; ++frame)
            engine.Step(1.0f / 60);
        EXPECT_EQ(calledAtFrame, c.initialisedAtFrame);
        EXPECT_EQ(sdk->IsInitialized(), c.initialisedAtFrame >= 0);
    }
}

TEST_F(FakePublisherSdkTest, RecordsReportsInOrder) {
    FakePublisherSdk sdk;
    sdk.GameStarted("00007");
    sdk.SetInterstitialDisplayConditions(30, 30, 3, 5);
    sdk.TrackEvent("quality_tuner", {{"avgFPS", 27.5f}, {"qualityLevelChange", -1}},
                   AnalyticsEventType::Custom, {AnalyticsProvider::GameAnalytics});
    sdk.GameFinished(true, 1.0f, "00007");
    // One list holds the names of all calls in sequence, while the arguments go into a separate
    // list for each kind of call.
    EXPECT_EQ(sdk.calls,
              (std::vector<std::string>{"GameStarted", "SetInterstitialDisplayConditions",
                                        "TrackEvent", "GameFinished"}));
    EXPECT_EQ(sdk.gamesStarted, std::vector<std::string>{"00007"});
    EXPECT_EQ(sdk.conditions.back(), (InterstitialConditions{30, 30, 3, 5}));
    ASSERT_EQ(sdk.events.size(), 1u);
    // The value is compared as an integer, the type it was passed in as, next to a float in the
    // same event.
    EXPECT_EQ(sdk.events[0].properties.at("qualityLevelChange"), AnalyticsValue(-1));
    EXPECT_EQ(sdk.gamesFinished.back(), (FakePublisherSdk::GameFinishedCall{true, 1.0f, "00007"}));
}

TEST_F(FakePublisherSdkTest, RemoteRecordOrDefaults) {
    FakePublisherSdk sdk;
    // With no record stored, the result equals a default-constructed one.
    EXPECT_EQ(sdk.GetRemoteConfig<TuningRecord>(), TuningRecord{});
    // The key is the record type's name; it must match for GetRemoteConfig to find the fields.
    sdk.remoteRecords["TuningRecord"] = {{"moves", 4}, {"steps", {0, 100}}};
    const TuningRecord r = sdk.GetRemoteConfig<TuningRecord>();
    EXPECT_EQ(r.moves, 4);
    EXPECT_EQ(r.steps, (std::vector<std::int32_t>{0, 100}));
    EXPECT_TRUE(r.enabled) << "an absent field keeps its default";
}

TEST_F(FakePublisherSdkTest, SubscriberAfterInitialisationIsCalledAtOnce) {
    // With Never, initialisation happens only through FinishInit, so the test controls the moment.
    FakePublisherSdk sdk(FakePublisherSdk::Script{.init = FakePublisherSdk::Init::Never});
    int first = 0, second = 0;
    sdk.SubscribeOnInitFinished([&] { ++first; });
    sdk.FinishInit();
    sdk.FinishInit();
    // Comes after the event was raised, so waiting for another raise would leave this subscriber
    // uncalled for good.
    sdk.SubscribeOnInitFinished([&] { ++second; });
    EXPECT_EQ(first, 1) << "the event is raised once";
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace platform
