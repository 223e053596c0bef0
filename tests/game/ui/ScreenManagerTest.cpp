// The screen manager and the small screens: the loading scene before the game, the offline
// screen, the pause and the time scale's holds, and the win screen's tables.

#include <gtest/gtest.h>

#include "game/core/GameData.h"
#include "game/core/RemoteConfigLoader.h"
#include "game/core/TimeHolds.h"
#include "game/scenes/LoadingScene.h"
#include "game/ui/LoadingCanvas.h"
#include "game/ui/LoseCanvas.h"
#include "game/ui/MultiplierIndicator.h"
#include "game/ui/NewFishIndicator.h"
#include "game/ui/NoInternetCanvas.h"
#include "game/ui/PauseCanvas.h"
#include "game/ui/ReviveCountdown.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Text.h"
#include "tests/support/ScreenFixture.h"

namespace ui_test {
namespace {

using game::TimeHold;
using game::TimeHolds;

TEST(MultiplierIndicatorTest, TheArrowsPlaceGivesTheMultiplierLowerBoundsIncluded) {
    struct Case {
        float x;
        int slot;
        float multiplier;
    };
    const Case cases[] = {
        {-240.0f, 0, 2.0f}, {-200.0f, 1, 3.0f}, {-121.0f, 1, 3.0f},
        {-40.0f, 3, 5.0f},  {0.0f, 3, 5.0f},    {39.9f, 3, 5.0f},
        {40.0f, 4, 4.0f},   {199.0f, 5, 3.0f},  {200.0f, 6, 2.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::MultiplierIndicator::SlotAt(c.x), c.slot) << c.x;
        EXPECT_FLOAT_EQ(game::MultiplierIndicator::MultiplierAt(c.x), c.multiplier) << c.x;
    }
}

TEST(NewFishIndicatorTest, TenLevelsFillOneFish) {
    struct Case {
        int nextLevel;
        int entry;
        float fraction;
    };
    // Levels count from 3 in tens, so the entry is (nextLevel - 3) / 10 + 1 and the fraction is
    // the place within the ten. Next level 12 is the tenth step of the first fish (1.0), 13 starts
    // the second at 0.1, and 52 gives 49 / 10 + 1 = 5 with a full bar.
    const Case cases[] = {{3, 1, 0.1f}, {12, 1, 1.0f}, {13, 2, 0.1f}, {52, 5, 1.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(game::NewFishIndicator::EntryAt(c.nextLevel, 6), c.entry) << c.nextLevel;
        EXPECT_FLOAT_EQ(game::NewFishIndicator::FractionAt(c.nextLevel), c.fraction);
    }
    EXPECT_EQ(game::NewFishIndicator::LAST_LEVEL, 52) << "from next level 53 on it is hidden";
}

// Plays fixed orders of taking and releasing holds and reads the time scale after every step, so a
// scale that is wrong only in the middle of an order is caught too. The scale is 0 while at least
// one hold is out and returns to 1 with the last release.
TEST(TimeHoldsTest, TimeStopsWhileAnyHoldIsTakenAndEachPathReleasesOnlyItsOwn) {
    struct Step {
        bool take;
        TimeHold hold;
        float scaleAfter;
    };
    const std::vector<std::vector<Step>> orders = {
        // An advert that closes while the game is paused leaves it paused.
        {{true, TimeHold::Pause, 0},
         {true, TimeHold::WinAdvert, 0},
         {false, TimeHold::WinAdvert, 0},
         {false, TimeHold::Pause, 1}},
        // A pause during an advert does not let the advert's end start the game.
        {{true, TimeHold::RetryAdvert, 0},
         {true, TimeHold::Pause, 0},
         {false, TimeHold::RetryAdvert, 0},
         {false, TimeHold::Pause, 1}},
        // Releasing twice, or what was never taken, changes nothing.
        {{true, TimeHold::WinVideo, 0},
         {false, TimeHold::Pause, 0},
         {false, TimeHold::WinVideo, 1},
         {false, TimeHold::WinVideo, 1}},
    };
    for (const auto& order : orders) {
        // The holds are static and outlive an order. Without the reset, a hold left over from a
        // failed order would keep the scale at 0 in the next one and make that fail as well.
        TimeHolds::ResetForTests();
        for (const Step& s : order) {
            if (s.take)
                TimeHolds::Take(s.hold);
            else
                TimeHolds::Release(s.hold);
            EXPECT_FLOAT_EQ(platform::Time::timeScale(), s.scaleAfter);
        }
    }
}

// Adds nothing of its own and only gives the suite its name; the engine, the scripted SDK and the
// helpers for levels, taps and waiting come from the fixture.
class ScreenManagerTest : public ScreenFixture {};

// Walks the start twice, once with the SDK reporting and once with it silent. Both ways must end
// in the game scene with the remote value in use, and neither may create a GameManager before
// that.
TEST_F(ScreenManagerTest, TheLoadingSceneHoldsTheGameBackUntilTheConfigurationIsIn) {
    struct Case {
        bool sdkReports;  // else the loader's 5 s backup ends the wait
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.sdkReports);
        // A fresh start with an SDK that has not reported yet.
        sdk = std::make_shared<platform::FakePublisherSdk>(platform::FakePublisherSdk::Script{
            .init = platform::FakePublisherSdk::Init::Never, .interstitialShown = false});
        platform::PublisherSdk::SetInstance(sdk);
        // Destroyed at once and not at the end of the frame, so the old Main is gone before
        // StartUp() runs below.
        platform::DestroyImmediate(game::Main::Instance()->gameObject());
        game::RemoteConfigLoader::ResetForTests();
        game::StartUp();
        // The local value 1 and the remote value 3 differ on purpose: the moves read at the end
        // show which of them the first level was built from.
        game::RemoteConfigLoader::ABTestConfig.NumberStartingMoveAfter5Levels = 1;
        sdk->remoteRecords["ABTestConfig"] = {{"NumberStartingMoveAfter5Levels", 3}};
        game::GameData::_level(9);
        platform::SceneManager::LoadScene(game::LOADING_SCENE);
        // Three seconds stay below the 5 s backup, so in both cases nothing has ended the wait
        // yet.
        Seconds(3.0f);
        EXPECT_EQ(platform::SceneManager::ActiveSceneName(), game::LOADING_SCENE)
            << "the bar is full, the configuration is not in";
        EXPECT_FALSE(game::GameManager::Instance) << "no pool before the configuration";
        if (c.sdkReports)
            sdk->FinishInit();
        // With the report the total is 3 + 1 = 4 s, still short of the backup, so only the report
        // can have opened the game. Without it the total is 3 + 3 = 6 s, which passes the backup.
        Seconds(c.sdkReports ? 1.0f : 3.0f);
        EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "GameScene");
        ASSERT_TRUE(game::GameManager::Instance);
        EXPECT_EQ(game::GameData::moves, 3) << "the first level follows the configuration";
    }
}

TEST_F(ScreenManagerTest, TheLoadingBarStopsWhileThePrivacyScreenIsUp) {
    platform::SceneManager::LoadScene(game::LOADING_SCENE);
    Frames(2);
    game::LoadingCanvas* loading = platform::FindObjectOfType<game::LoadingCanvas>();
    ASSERT_NE(loading, nullptr);
    sdk->ShowPrivacySettings();
    // The bar's fill is its right anchor, so an unchanged anchorMax().x means that the loading has
    // not advanced.
    const float x = loading->slider->anchorMax().x;
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(loading->slider->anchorMax().x, x);
    EXPECT_EQ(platform::SceneManager::ActiveSceneName(), game::LOADING_SCENE);
    sdk->ClosePrivacySettings();
    // The same two seconds that changed nothing under the privacy screen are enough to reach the
    // game once it is closed, which shows that the bar was held and not merely slow.
    Seconds(2.0f);
    EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "GameScene");
    // The loading screen is gone with its scene, and so are its subscriptions.
    sdk->ShowPrivacySettings();
    sdk->ClosePrivacySettings();
    // A handler left behind would be called on a destroyed canvas the next time the privacy screen
    // opens or closes.
    EXPECT_EQ(sdk->onPrivacySettingsOpened.Count(), 0u);
    EXPECT_EQ(sdk->onPrivacySettingsClosed.Count(), 0u);
}

TEST_F(ScreenManagerTest, OfflineTheScreenBlocksPlayOnceAndLiftsWhenACheckFindsTheNetwork) {
    platform::Reachability::SetScriptedStatusForTests(platform::ReachabilityStatus::Offline);
    LoadLevel(4);
    Seconds(0.5f);
    game::NoInternetCanvas* screen = Screens().noInternetCanvas.get();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(game::InputManager::Instance->enabled());
    // Going away and coming back, twice, while the network is still off must not stack a second
    // screen on the first.
    for (int i = 0; i < 2; ++i) {
        engine.SetFocus(false);
        engine.SetFocus(true);
        Seconds(0.5f);
    }
    EXPECT_EQ(platform::FindObjectsOfType<game::NoInternetCanvas>().size(), 1u)
        << "the same screen shown again";
    for (auto status :
         {platform::ReachabilityStatus::PendingVerification, platform::ReachabilityStatus::Error,
          platform::ReachabilityStatus::Mismatch}) {
        // These statuses say neither that the network is there nor that it is gone, so a tap on
        // the button must leave the screen as it is. Only VerifiedOnline below lifts it.
        platform::Reachability::SetScriptedStatusForTests(status);
        Tap(ButtonIn(screen->gameObject()));
        Seconds(0.5f);
        EXPECT_TRUE(Screens().noInternetCanvas) << "neither shown nor hidden";
    }
    platform::Reachability::SetScriptedStatusForTests(platform::ReachabilityStatus::VerifiedOnline);
    Tap(ButtonIn(screen->gameObject()));
    Seconds(0.5f);
    EXPECT_FALSE(Screens().noInternetCanvas);
    // Resume the pause the focus changes left, then play.
    if (game::PauseCanvas* pause = Screens().pauseCanvas.get())
        pause->Resume();
    EXPECT_TRUE(game::InputManager::Instance->enabled());
}

// Two things hold the input off here, the lost level and the offline screen. Lifting the second
// must not switch on what the first still needs off.
TEST_F(ScreenManagerTest, OfflineOverTheLoseScreenTheInputStaysOffWhenTheNetworkComesBack) {
    StartLevel(4);
    game::GameManager::Instance->Lose(game::GameState::LoseByMoves);
    Frames(1);
    platform::Reachability::SetScriptedStatusForTests(platform::ReachabilityStatus::Offline);
    Screens().CheckInternet();
    Seconds(0.5f);
    // Stops the test if the offline screen never came up over the lose screen, because the checks
    // after it would then prove nothing.
    ASSERT_TRUE(Screens().noInternetCanvas);
    platform::Reachability::SetScriptedStatusForTests(platform::ReachabilityStatus::VerifiedOnline);
    Screens().CheckInternet();
    Seconds(0.5f);
    EXPECT_FALSE(Screens().noInternetCanvas);
    EXPECT_FALSE(game::InputManager::Instance->enabled()) << "the pool stays still behind it";
}

TEST_F(ScreenManagerTest, LosingFocusPausesBehindAShadeAndATapGoesOnWhereItWas) {
    StartLevel(4);
    engine.SetFocus(false);
    Frames(1);
    game::PauseCanvas* pause = Screens().pauseCanvas.get();
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->IsPaused());
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.0f);
    EXPECT_FALSE(game::InputManager::Instance->enabled());
    // This is scaled game time, so at scale 0 it stays at t however many frames run. Getting the
    // focus back must not move it; only the tap does.
    const float t = platform::Time::time();
    engine.SetFocus(true);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(platform::Time::time(), t) << "held until the player taps";
    // An advert that closes meanwhile does not start the game behind the shade.
    TimeHolds::Take(TimeHold::NextPoolAdvert);
    // The release gives back the advert's own hold, and the pause's hold keeps the scale at 0.
    TimeHolds::Release(TimeHold::NextPoolAdvert);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.0f);
    Tap(ButtonIn(pause->gameObject()));
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);
    EXPECT_TRUE(game::InputManager::Instance->enabled());
}

TEST_F(ScreenManagerTest, AnAdvertThatClosesDuringThePauseLeavesTheGamePausedUntilTheTap) {
    // Keeps the advert open until FinishAdvert(), which leaves room to lose the focus while it is
    // on screen.
    sdk->script.holdAdverts = true;
    sdk->script.interstitialShown = true;
    StartLevel(4);
    Tap(ButtonIn(game::GameCanvas::Instance->retryButton.get()));
    ASSERT_TRUE(sdk->IsAdvertOpen());
    engine.SetFocus(false);
    Frames(1);
    sdk->FinishAdvert();
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.0f) << "still paused behind the shade";
    EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "GameScene");
    // Taken after the paused second, so a reload that ran too early, behind the shade, would also
    // fail the comparison below. The pointer is only compared and never followed, since the reload
    // replaces the manager.
    const game::GameManager* before = game::GameManager::Instance.get();
    engine.SetFocus(true);
    Tap(ButtonIn(Screens().pauseCanvas->gameObject()));
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);
    Seconds(0.8f);
    EXPECT_NE(game::GameManager::Instance.get(), before) << "the retry's reload went on";
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);
}

TEST_F(ScreenManagerTest, ThePauseDuringTheReviveOfferHoldsTheCountdown) {
    StartLevel(4);
    game::GameManager::Instance->Lose(game::GameState::LoseIntersect);
    Seconds(1.0f);
    engine.SetFocus(false);
    // Ten seconds are far more than the 1 + 3.5 s of running time after which the offer is
    // expected to be gone, so a countdown that ignored the pause would have run out here.
    Seconds(10.0f);
    game::ReviveCountdown* offer = Screens().loseCanvas->reviveCountdown.get();
    EXPECT_TRUE(offer->gameObject()->activeSelf()) << "the countdown waits with the game";
    Tap(ButtonIn(Screens().pauseCanvas->gameObject()));
    Seconds(3.5f);
    EXPECT_FALSE(offer->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);
}

TEST_F(ScreenManagerTest, TheCrossPromotionComesFromLevelTwoOn) {
    for (int level : {1, 2}) {
        // Cleared before each load, so the flag tells about this level and not about an earlier
        // one.
        sdk->crossPromoShown = false;
        LoadLevel(level);
        EXPECT_EQ(sdk->crossPromoShown, level != 1) << level;
    }
}

}  // namespace
}  // namespace ui_test
