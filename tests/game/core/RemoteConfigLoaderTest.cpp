/*
 * Checks how remote settings reach the static configuration records. The loader component waits
 * for the publisher SDK to report that it has started, fetches the records once and calls the
 * subscribers; after five seconds of real time without a report a backup does the same. The fake
 * SDK is scripted not to finish by itself, so a test either calls FinishInit at a chosen moment or
 * lets the wait run out. The remaining tests convert the records to and from JSON and compare the
 * documented example with the defaults.
 */
#include "game/core/RemoteConfigLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/quality/QualityManagerConfig.h"
#include "platform/scene/Scene.h"
#include "platform/services/FakePublisherSdk.h"
#include "platform/storage/Json.h"
#include "tests/support/CoreTestSupport.h"

namespace {

using game::RemoteConfigLoader;
using platform::FakePublisherSdk;

class RemoteConfigLoaderTest : public ::testing::Test {
  protected:
    RemoteConfigLoaderTest() {
        sdk_ = std::make_shared<FakePublisherSdk>(
            FakePublisherSdk::Script{.init = FakePublisherSdk::Init::Never});
        // The values 12 and 7 differ from the defaults 10 and 3, so a test can tell a fetched
        // record from an untouched one.
        sdk_->remoteRecords["ABTestConfig"] = {{"NumberStartingMoveLevel1", 12},
                                               {"BonusLevelEnabled", true}};
        sdk_->remoteRecords["AdFrequencyConfiguration"] = {{"maxGamesBetweenInterstitialAds", 7}};
        // The SDK has to be in place before a loader is made, since a loader may find it already
        // started at creation.
        platform::PublisherSdk::SetInstance(sdk_);
    }

    // Called by each test at its own moment, because some must subscribe or finish the SDK before
    // a loader exists.
    void MakeLoader() {
        platform::GameObject::Create("Loader")->AddComponent<RemoteConfigLoader>();
    }

    core_test::CleanGameState clean_;
    core_test::LineRecorder warnings_{platform::LogLevel::Warning};
    platform::Engine engine_;
    std::shared_ptr<FakePublisherSdk> sdk_;
};

TEST_F(RemoteConfigLoaderTest, DefaultsHoldUntilInitialisation) {
    MakeLoader();
    // One second is well inside the backup's five, so the defaults must still hold although the
    // SDK already has other values to give.
    engine_.RunSeconds(1.0f);
    EXPECT_FALSE(RemoteConfigLoader::IsInitialized());
    const auto& ab = RemoteConfigLoader::ABTestConfig;
    EXPECT_EQ(ab.NumberStartingMoveLevel1, 10);
    EXPECT_EQ(ab.NumberStartingMoveFirst5Levels, 9);
    EXPECT_EQ(ab.NumberStartingMoveAfter5Levels, 8);
    EXPECT_TRUE(ab.MoveBasedGameplayEnabled && ab.BetterEndLevelSlicesEnabled);
    EXPECT_FALSE(ab.SequencedLevelEnabled || ab.AdaptableDifficultyEnabled);
    const auto& pacing = RemoteConfigLoader::AdFrequencyConfiguration;
    EXPECT_EQ(pacing.delayInSecondsBeforeFirstInterstitialAd, 30);
    EXPECT_EQ(pacing.delayInSecondsBetweenInterstitialAds, 30);
    EXPECT_EQ(pacing.maxGamesBetweenInterstitialAds, 3);
    EXPECT_EQ(pacing.delayInSecondsBetweenRewardedVideoAndInterstitial, 5);
}

TEST_F(RemoteConfigLoaderTest, TheSdkReportBringsTheRecords) {
    MakeLoader();
    int raised = 0;
    RemoteConfigLoader::SubscribeOnInitFinishedEvent([&] { ++raised; });
    engine_.RunSeconds(1.0f);
    sdk_->FinishInit();
    EXPECT_TRUE(RemoteConfigLoader::IsInitialized());
    EXPECT_EQ(RemoteConfigLoader::ABTestConfig.NumberStartingMoveLevel1, 12);
    EXPECT_TRUE(RemoteConfigLoader::ABTestConfig.BonusLevelEnabled);
    EXPECT_EQ(RemoteConfigLoader::AdFrequencyConfiguration.maxGamesBetweenInterstitialAds, 7);
    EXPECT_EQ(raised, 1);
    // Runs past the five-second mark, where a backup still waiting would log its warning.
    engine_.RunSeconds(6.0f);
    EXPECT_TRUE(warnings_.lines.empty()) << "the backup was stopped";
}

TEST_F(RemoteConfigLoaderTest, BackupAfterFiveSecondsOfRealTimeAndALateReportChangesNothing) {
    MakeLoader();
    int raised = 0;
    RemoteConfigLoader::SubscribeOnInitFinishedEvent([&] { ++raised; });
    platform::Time::SetTimeScale(0.0f);  // an advert on screen does not hold the backup up
    // 4.9 s and then 0.2 s more put the five-second mark between the two checks.
    engine_.RunSeconds(4.9f);
    EXPECT_FALSE(RemoteConfigLoader::IsInitialized());
    engine_.RunSeconds(0.2f);
    ASSERT_TRUE(RemoteConfigLoader::IsInitialized());
    EXPECT_EQ(warnings_.lines,
              std::vector<std::string>{"Remote Config initialized with backup startup - using "
                                       "default or local config"});
    // The backup also takes what the SDK already holds: this is the remote 12, not the default 10.
    EXPECT_EQ(RemoteConfigLoader::ABTestConfig.NumberStartingMoveLevel1, 12);
    EXPECT_EQ(raised, 1);

    // Changed before the late report, so a second fetch would show up as 20 and a second
    // announcement as a higher count.
    sdk_->remoteRecords["ABTestConfig"] = {{"NumberStartingMoveLevel1", 20}};
    sdk_->FinishInit();
    engine_.RunSeconds(1.0f);
    EXPECT_EQ(RemoteConfigLoader::ABTestConfig.NumberStartingMoveLevel1, 12) << "fetched once";
    EXPECT_EQ(raised, 1);
}

TEST_F(RemoteConfigLoaderTest, SaveFishRulesAlwaysSpareACutFish) {
    // The record asks for the opposite in its second field; the save-fish switch overrides it.
    sdk_->remoteRecords["ABTestConfig"] = {{"SaveNiceFishGameplayEnabled", true},
                                           {"DontLoseWhenCuttingFish", false}};
    MakeLoader();
    sdk_->FinishInit();
    EXPECT_TRUE(RemoteConfigLoader::ABTestConfig.SaveNiceFishGameplayEnabled);
    EXPECT_TRUE(RemoteConfigLoader::ABTestConfig.DontLoseWhenCuttingFish);
}

TEST_F(RemoteConfigLoaderTest, LateSubscribersAreCalledAtOnce) {
    std::vector<std::string> calls;
    RemoteConfigLoader::SubscribeOnInitFinishedEvent([&] { calls.push_back("early"); });
    const auto dropped =
        RemoteConfigLoader::SubscribeOnInitFinishedEvent([&] { calls.push_back("dropped"); });
    // The handle returned by the subscription identifies the callback to remove; "dropped" must
    // not appear in any list below.
    RemoteConfigLoader::UnsubscribeOnInitFinishedEvent(dropped);
    MakeLoader();
    sdk_->FinishInit();
    EXPECT_EQ(calls, std::vector<std::string>{"early"});
    RemoteConfigLoader::SubscribeOnInitFinishedEvent([&] { calls.push_back("late"); });
    // Subscribing after initialisation raises the event for everyone, so "early" runs a second
    // time before "late". A subscriber must therefore cope with being called more than once.
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "early", "late"}));
}

TEST_F(RemoteConfigLoaderTest, AnSdkAlreadyStartedInitialisesAtCreation) {
    // The report comes before there is a loader to hear it, so the loader has to ask for the SDK's
    // state when it is created.
    sdk_->FinishInit();
    MakeLoader();
    EXPECT_TRUE(RemoteConfigLoader::IsInitialized());
    engine_.RunSeconds(6.0f);
    EXPECT_TRUE(warnings_.lines.empty());
}

TEST_F(RemoteConfigLoaderTest, RecordsRoundTripThroughJson) {
    game::ABTestConfig ab;
    ab.ChestRoomEnabled = true;
    ab.NumberStartingMoveAfter5Levels = 6;
    std::vector<std::string> problems;
    // One switch and one number differ from their defaults; a field left out on either way would
    // return to its default and break the equality.
    EXPECT_EQ(game::ABTestConfig::FromJson(ab.ToJson(), &problems), ab);
    game::AdFrequencyConfiguration pacing;
    pacing.delayInSecondsBetweenInterstitialAds = 45;
    EXPECT_EQ(game::AdFrequencyConfiguration::FromJson(pacing.ToJson(), &problems), pacing);
    EXPECT_TRUE(problems.empty());

    // The vector was still empty at this point, so the single problem counted below belongs to the
    // field of the wrong type. Fields that are simply absent are not reported.
    const auto bad = game::ABTestConfig::FromJson(
        {{"MoveBasedGameplayEnabled", "yes"}, {"NumberStartingMoveLevel1", 4}}, &problems);
    EXPECT_TRUE(bad.MoveBasedGameplayEnabled) << "a field of the wrong type keeps its default";
    EXPECT_EQ(bad.NumberStartingMoveLevel1, 4);
    EXPECT_EQ(problems.size(), 1u);
}

}  // namespace

namespace {

TEST(RemoteConfigExampleTest, TheDocumentedExampleHoldsEveryDefault) {
    // The docs folder is a sibling of the asset folder, hence the step up to the parent.
    const auto file = std::filesystem::path(DRAINFALL_ASSET_DIR).parent_path() / "docs" /
                      "remote-config.example.json";
    const auto parsed = platform::ParseJsonFile(file);
    ASSERT_TRUE(parsed) << parsed.error;
    std::vector<std::string> problems;
    // Compared with default-built records, so changing a default in the code also means changing
    // the example.
    EXPECT_EQ(game::ABTestConfig::FromJson(parsed.value.at("ABTestConfig"), &problems),
              game::ABTestConfig{});
    EXPECT_EQ(game::AdFrequencyConfiguration::FromJson(parsed.value.at("AdFrequencyConfiguration"),
                                                       &problems),
              game::AdFrequencyConfiguration{});
    EXPECT_EQ(
        game::QualityManagerConfig::FromJson(parsed.value.at("QualityManagerConfig"), &problems),
        game::QualityManagerConfig{});
    EXPECT_TRUE(problems.empty());
    // Equality alone is not enough, because an absent field quietly takes its default. Comparing
    // the number of entries catches a switch that the example leaves out.
    EXPECT_EQ(parsed.value.at("ABTestConfig").size(), game::ABTestConfig{}.ToJson().size())
        << "every switch is documented";
}

}  // namespace
