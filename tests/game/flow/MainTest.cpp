/*
 * Checks what start-up leaves behind: the persistent objects, the engine settings of the quality
 * level, the per-frame hooks and the advert pacing handed to the SDK. Main, GameData,
 * EngineOptions and the preferences are process-wide, so the fixture prepares device memory, SDK
 * and saved skins before a test calls StartUp.
 */
#include "game/flow/Main.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/audio/SoundManager.h"
#include "game/core/EngineOptions.h"
#include "game/core/GameData.h"
#include "game/core/RemoteConfigLoader.h"
#include "game/quality/QualityManager.h"
#include "game/scenes/StartUp.h"
#include "platform/audio/Audio.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/FakePublisherSdk.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/CoreTestSupport.h"

namespace {

using game::EngineOptions;
using game::GameData;
using game::Main;
using platform::FakePublisherSdk;
using platform::QualitySettings;

class MainTest : public ::testing::Test {
  protected:
    MainTest() {
        platform::Log::SetStderrEnabled(false);
        platform::DeviceInfo::OverrideSystemMemoryMB(1024);  // starts at the lowest level
        // The SDK never finishes its initialisation by itself, so a test decides the moment with
        // FinishInit.
        sdk_ = std::make_shared<FakePublisherSdk>(
            FakePublisherSdk::Script{.init = FakePublisherSdk::Init::Never});
        sdk_->remoteRecords["AdFrequencyConfiguration"] = {
            {"delayInSecondsBeforeFirstInterstitialAd", 40},
            {"delayInSecondsBetweenInterstitialAds", 50},
            {"maxGamesBetweenInterstitialAds", 2},
            {"delayInSecondsBetweenRewardedVideoAndInterstitial", 9}};
        platform::PublisherSdk::SetInstance(sdk_);
        platform::PlayerPrefs::SetString("skinsUnlocked", "{\"ToWrap\":[0,5]}");
    }

    // Declared first, so it is destroyed last, after the engine and the SDK pointer.
    core_test::CleanGameState clean_;
    platform::Engine engine_;
    std::shared_ptr<FakePublisherSdk> sdk_;
};

TEST_F(MainTest, StartUpMakesThePersistentObjects) {
    game::StartUp();
    Main* main = Main::Instance();
    ASSERT_NE(main, nullptr);
    game::StartUp();
    EXPECT_EQ(Main::Instance(), main) << "one Main per process";
    EXPECT_NE(game::QualityManager::Instance(), nullptr);
    EXPECT_EQ(GameData::skins, (std::vector<int>{0, 5})) << "the saved preferences are loaded";

    platform::SceneManager::LoadScene("GameScene");
    // The requested scene becomes active during this step.
    engine_.Step(1.0f / 60);
    EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "GameScene");
    EXPECT_EQ(Main::Instance(), main) << "Main survives scene loads";
    EXPECT_NE(platform::FindObjectOfType<game::RemoteConfigLoader>(), nullptr);
    EXPECT_NE(platform::FindObjectOfType<game::SoundManager>(), nullptr)
        << "the music was started before the first frame";
}

TEST_F(MainTest, TheLowestLevelMarksLowQualityForGood) {
    game::StartUp();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_TRUE(GameData::lowQuality);
    EXPECT_EQ(EngineOptions::PositionIterations(), 3) << "start-up sets its own counts last";
    EXPECT_EQ(EngineOptions::VelocityIterations(), 5);
    EXPECT_TRUE(EngineOptions::TweenSmoothFrameTime());

    game::QualityManager* quality = game::QualityManager::Instance();
    // Applying the current level returns without touching the settings, so the 3 written by
    // start-up stays. The change to level 1 and back is what brings out level 0's own counts, 2
    // and 4.
    quality->ApplyQuality(0);  // already there: nothing changes
    EXPECT_EQ(EngineOptions::PositionIterations(), 3);
    quality->ApplyQuality(1);
    quality->ApplyQuality(0);
    EXPECT_EQ(EngineOptions::PositionIterations(), 2);
    EXPECT_EQ(EngineOptions::VelocityIterations(), 4);
    EXPECT_FALSE(EngineOptions::TweenSmoothFrameTime());
    quality->ApplyQuality(1);
    EXPECT_EQ(EngineOptions::PositionIterations(), 3);
    EXPECT_EQ(EngineOptions::VelocityIterations(), 5);
    EXPECT_TRUE(EngineOptions::TweenSmoothFrameTime());
    // The mark set at level 0 stays even though the quality is now at level 1.
    EXPECT_TRUE(GameData::lowQuality);
}

TEST_F(MainTest, HooksAreRaisedEveryFrameAndEveryPhysicsStep) {
    game::StartUp();
    int frames = 0, steps = 0;
    Main::OnUpdate.Add([&] { ++frames; });
    Main::OnFixedUpdate.Add([&] { ++steps; });
    // 30 frames at 60 a second make 0.5 s, and 0.5 / 0.02 gives the 25 physics steps.
    engine_.RunFrames(30, 1.0f / 60);
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(steps, 25) << "0.5 s of physics steps of 0.02 s";
    // One callback is the test's own; the other is the empty one that was there before.
    EXPECT_EQ(Main::OnUpdate.Count(), 2u) << "the empty callback stays";
}

TEST_F(MainTest, ThePacingReachesTheSdkOnceTheConfigurationIsIn) {
    game::StartUp();
    engine_.Step(1.0f / 60);
    EXPECT_TRUE(sdk_->conditions.empty());
    // The pacing is handed over within this call, with no engine step in between. The four values
    // follow the record: 40 s before the first advert, 50 s between adverts, 2 games at most, and
    // 9 s after a rewarded video.
    sdk_->FinishInit();
    ASSERT_EQ(sdk_->conditions.size(), 1u);
    EXPECT_EQ(sdk_->conditions[0], (platform::InterstitialConditions{40, 50, 2, 9}));
}

}  // namespace
