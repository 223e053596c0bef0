// The home screen and the screens it opens, on the real game scene with taps on the real
// buttons: what the home screen shows on each level, the first touch, the extra balls for a
// video, the shop, the settings, the bonus bubble and the leaderboard.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/actors/Ball.h"
#include "game/actors/Fish.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/StringExtension.h"
#include "game/flow/GameManager.h"
#include "game/ui/AddxBallsButtonRV.h"
#include "game/ui/DiamondBar.h"
#include "game/ui/FishCell.h"
#include "game/ui/FishPopup.h"
#include "game/ui/HomeCanvas.h"
#include "game/ui/InGameMultiplierRVButton.h"
#include "game/ui/LeaderboardCanvas.h"
#include "game/ui/LeaderboardCell.h"
#include "game/ui/LeaderboardPopup.h"
#include "game/ui/SettingsCanvas.h"
#include "game/ui/ShopCanvas.h"
#include "game/ui/WinCanvas.h"
#include "platform/audio/Audio.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Sprites.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/RecyclingScrollList.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "tests/support/ScreenFixture.h"

namespace ui_test {
namespace {

using game::GameData;

// Helpers over the shared screen fixture. Screens are looked up again at each call, because
// loading a level or leaving the shop replaces the scene and older pointers would dangle.
class HomeTest : public ScreenFixture {
  protected:
    game::HomeCanvas& Home() { return *Screens().homeCanvas; }
    // A reference that is empty or whose object has gone counts as not shown. Parents are ignored:
    // a button that is active itself inside a hidden screen still counts as shown.
    static bool Shown(const platform::Ref<platform::GameObject>& object) {
        return object && object->activeSelf();
    }
    platform::Button* HomeButton(const char* name) { return ButtonIn(Home().gameObject(), name); }
    /// The pool touched outside every control: play starts.
    void TouchPool() { TapScreen({platform::Screen::width() * 0.5f, 4.0f}); }
    // Needs a home screen that has the shop button, which without the save-fish mode means level 2
    // or later.
    game::ShopCanvas* OpenShop() {
        Tap(HomeButton("ShopButton"));
        return Screens().shopCanvas.get();
    }
    // Swimming and resting skins are numbered separately, each from 0, so an index names a cell
    // only together with isStatic. Inactive cells are searched too, and null means there is no
    // such cell.
    game::FishCell* Cell(game::ShopCanvas* shop, bool isStatic, int index) {
        for (game::FishCell* cell :
             shop->gameObject()->GetComponentsInChildren<game::FishCell>(true))
            if (cell->isStatic == isStatic && cell->index == index)
                return cell;
        return nullptr;
    }
    // A running total, so tests compare it before and after a tap instead of expecting a fixed
    // number.
    int ClicksPlayed() const {
        const auto& click = game::SoundManager::Instance()->click;
        const auto& plays = platform::Audio::PlayedForTests();
        return static_cast<int>(std::count_if(
            plays.begin(), plays.end(), [&](const auto& p) { return p.clipId == click->id(); }));
    }
    std::size_t Balls() const { return game::GameManager::Instance->levelCreator->balls.size(); }
};

TEST_F(HomeTest, WhatTheHomeScreenShowsOnEachLevel) {
    struct Case {
        int level;
        bool saveFish, extraBallsSwitch;
        bool shop, leaderboard, extraBalls, barTop, barDown, barSaveFishDown, saveFishBar;
    };
    // Level 1 hides the extra balls even with their switch on, as the first row shows. The
    // save-fish mode takes the shop away at level 4 as well, while the leaderboard stays, and it
    // has tutorial bars of its own.
    const Case cases[] = {
        {1, false, true, false, false, false, true, false, false, false},
        {2, false, false, true, true, false, false, true, false, false},
        {2, false, true, true, true, true, false, true, false, false},
        {1, true, true, false, false, false, true, false, false, true},
        {4, true, true, false, true, true, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " save-fish " << c.saveFish);
        // Changed before LoadLevel, since the home screen decides what to show while it is being
        // set up.
        auto& config = game::RemoteConfigLoader::ABTestConfig;
        config.SaveNiceFishGameplayEnabled = c.saveFish;
        config.RVAtStartBonusMultiplierEnabled = c.extraBallsSwitch;
        LoadLevel(c.level);
        game::HomeCanvas& home = Home();
        EXPECT_TRUE(home.gameObject()->activeInHierarchy()) << "the first thing a player sees";
        EXPECT_EQ(home.levelLabel->text, fmt::format("Level  {}", c.level));
        EXPECT_EQ(Shown(home.shopButton), c.shop);
        EXPECT_EQ(Shown(home.leaderboardButton), c.leaderboard);
        EXPECT_TRUE(Shown(home.settingsButton));
        EXPECT_EQ(home.addxBallsButtonRV->gameObject()->activeSelf(), c.extraBalls);
        EXPECT_EQ(Shown(home.tutorialBarTop), c.barTop);
        EXPECT_EQ(Shown(home.tutorialBarDown), c.barDown);
        EXPECT_EQ(Shown(home.tutorialBarSaveFishDown), c.barSaveFishDown);
        EXPECT_EQ(home.tutorialSaveFishBar->gameObject()->activeSelf(), c.saveFishBar);
        // The swiping hand is left out on level 1, where a tutorial bar takes its place.
        EXPECT_EQ(home.gesture->gameObject()->activeSelf(), c.level != 1);
        EXPECT_TRUE(sdk->bannerShown);
    }
}

TEST_F(HomeTest, TheHandSwipesAndTheVibrationSwitchShowsAndSavesTheSetting) {
    GameData::vibration(true);
    LoadLevel(2);
    game::HomeCanvas& home = Home();
    EXPECT_TRUE(home.vibrationToggle->isOn());
    const float x0 = home.gesture->anchoredPosition().x;
    Seconds(1.5f);
    EXPECT_GT(home.gesture->anchoredPosition().x, x0) << "moving towards 320";
    EXPECT_LE(home.gesture->anchoredPosition().x, 320.0f);

    // The pulse log may already hold entries, so only the growth is checked: exactly one pulse for
    // the tap that switches vibration off.
    const auto pulses = platform::Haptics::PulsesForTests().size();
    TapScreen(dynamic_cast<platform::RectTransform*>(home.vibrationToggle->transform())
                  ->WorldRect()
                  .center());
    EXPECT_FALSE(GameData::vibration());
    // The default of -1 separates a saved 0 from a key that was never written.
    EXPECT_EQ(platform::PlayerPrefs::GetInt("vibration", -1), 0) << "saved at once";
    EXPECT_FALSE(home.vibrationToggle->isOn());
    EXPECT_TRUE(Shown(home.vibrationOffIcon)) << "its own picture for off";
    EXPECT_EQ(platform::Haptics::PulsesForTests().size(), pulses + 1);
    EXPECT_EQ(GameData::state, game::GameState::Playing);
    // The state reads Playing while the home screen is still up, so the missing game canvas is
    // what shows that the level has not begun.
    EXPECT_FALSE(game::GameCanvas::Instance) << "a tap on a control does not start the level";

    LoadLevel(3);
    EXPECT_FALSE(Home().vibrationToggle->isOn()) << "level 2 with the switch off";
}

TEST_F(HomeTest, TheFirstTouchOfThePoolFadesTheHomeScreenAndBringsTheHud) {
    LoadLevel(2);
    TouchPool();
    // Taps are refused from the first moment of the fade, while the object itself is switched off
    // only at its end, within half a second.
    EXPECT_FALSE(Home().canvasGroup->blocksRaycasts) << "fading, it takes no taps";
    Seconds(0.5f);
    EXPECT_FALSE(Home().gameObject()->activeSelf());
    ASSERT_TRUE(game::GameCanvas::Instance);
    EXPECT_FLOAT_EQ(game::GameCanvas::Instance->canvasGroup->alpha, 1.0f);
}

TEST_F(HomeTest, TheExtraBallsCounterFreezesAtItsNumberAndTheVideoKeepsOrTakesTheBalls) {
    game::RemoteConfigLoader::ABTestConfig.RVAtStartBonusMultiplierEnabled = true;
    for (const bool earned : {false, true}) {
        SCOPED_TRACE(earned);
        // Holds the result of the video back until FinishAdvert, so the time in between can be
        // examined.
        sdk->script.holdAdverts = true;
        sdk->script.rewardEarned = earned;
        LoadLevel(2);
        game::AddxBallsButtonRV* button = Home().addxBallsButtonRV.get();
        // The counter runs by itself, so the test steps frame by frame until it shows the wanted
        // number. The limit of 240 frames turns a counter that never gets there into a failed
        // assertion instead of an endless loop.
        for (int i = 0; i < 240 && button->label->text != "+ 3"; ++i)
            Frames(1);
        ASSERT_EQ(button->label->text, "+ 3");
        // The balls are handed out on the tap, before the result is known. A video without reward
        // has to take exactly these three back, which returns the count to this number.
        const std::size_t before = Balls();
        platform::Button* press = ButtonIn(button->gameObject());
        Tap(press);
        Tap(press);
        EXPECT_EQ(GameData::addxBalls, 3);
        EXPECT_EQ(Balls(), before + 3) << "a second tap before the result adds nothing";
        EXPECT_FALSE(input->enabled());
        Seconds(1.0f);
        EXPECT_EQ(button->label->text, "+ 3") << "frozen";
        ASSERT_TRUE(sdk->FinishAdvert());
        Frames(1);
        EXPECT_TRUE(input->enabled());
        EXPECT_EQ(Balls(), earned ? before + 3 : before);
        EXPECT_EQ(button->gameObject()->activeSelf(), !earned) << "declined, it stays";
        // The list grows over both passes: one request after the first and two after the second.
        // The double taps would make it more if each tap asked for a video.
        EXPECT_EQ(sdk->rewardedVideos.size(), earned ? 2u : 1u);
    }
    // Loaded again afterwards, because the button of the last pass disappeared once its reward was
    // earned.
    sdk->script.rewardedVideoAvailable = false;
    LoadLevel(2);
    Tap(ButtonIn(Home().addxBallsButtonRV->gameObject()));
    EXPECT_TRUE(Screens().errorCanvas) << "no video: the error popup, nothing given";
}

TEST_F(HomeTest, ASkinCostsTwoThousandDiamondsAndTooFewShakeTheCounter) {
    struct Case {
        int diamonds;
        int left;
        bool bought;
    };
    // 2000 is just enough and leaves 0, 1999 is one short and must stay whole, and 4500 leaves
    // 2500. The last case would show a double purchase, which would leave 500.
    for (const Case c : {Case{2000, 0, true}, Case{1999, 1999, false}, Case{4500, 2500, true}}) {
        SCOPED_TRACE(c.diamonds);
        // Back to the starting skin alone; otherwise skin 4 bought in one case would already be
        // owned in the next.
        GameData::skins = {0};
        GameData::diamonds(c.diamonds);
        LoadLevel(2);
        game::ShopCanvas* shop = OpenShop();
        ASSERT_NE(shop, nullptr);
        EXPECT_FALSE(input->enabled()) << "no cuts behind the shop";
        game::FishCell* cell = Cell(shop, false, 4);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->icon->color, platform::Color::Black()) << "a silhouette";
        platform::Button* buy = ButtonIn(cell->button.get());
        // The resting place, read before the purchase attempts, since a refusal shakes the counter
        // away from it.
        const glm::vec3 barAt = shop->diamondBar->transform()->localPosition();
        Tap(buy);
        Tap(buy);
        // Called directly as well, because the button of a bought cell is hidden and can no longer
        // pass a tap on. Buy itself has to refuse a skin that is already owned.
        cell->Buy();
        EXPECT_EQ(GameData::diamonds(), c.left) << "spent once";
        EXPECT_EQ(cell->IsOwned(), c.bought);
        EXPECT_EQ(std::count(GameData::skins.begin(), GameData::skins.end(), 4), c.bought ? 1 : 0);
        EXPECT_EQ(cell->button->activeSelf(), !c.bought);
        EXPECT_EQ(cell->icon->color,
                  c.bought ? platform::Color::White() : platform::Color::Black());
        if (!c.bought) {
            // Three frames are enough to be in the middle of the flash and the shake; 0.6 seconds
            // later both must have returned exactly to where they began.
            Frames(3);
            EXPECT_GT(shop->diamondBar->label->color.r, 0.9f);
            EXPECT_LT(shop->diamondBar->label->color.g, 0.5f) << "flashing red";
            EXPECT_NE(shop->diamondBar->transform()->localPosition(), barAt) << "shaking";
            Seconds(0.6f);
            EXPECT_EQ(shop->diamondBar->transform()->localPosition(), barAt) << "back at rest";
            EXPECT_EQ(shop->diamondBar->label->color, platform::Color::White());
        } else {
            // The label is given time to reach the new amount before its text is compared.
            Seconds(0.6f);
            EXPECT_EQ(shop->diamondBar->label->text, game::StringExtension::ToCurrency(c.left));
        }
    }
}

TEST_F(HomeTest, TheShopShowsEverySkinDistinctAndTheOwnedOnesInColour) {
    // Unlocked before the level loads, with different numbers in the two families, so a mix-up of
    // swimming and resting skins would show.
    GameData::UnlockSkin(3);
    GameData::UnlockSkinStatic(2);
    LoadLevel(2);
    game::ShopCanvas* shop = OpenShop();
    // Equal pointers collapse in a set, so it has as many entries as there are cells only if no
    // two cells share a picture.
    std::set<const void*> pictures;
    const auto cells = shop->gameObject()->GetComponentsInChildren<game::FishCell>(true);
    EXPECT_EQ(cells.size(), 12u) << "nine swimming skins and three resting ones";
    for (game::FishCell* cell : cells) {
        SCOPED_TRACE(testing::Message() << cell->isStatic << " " << cell->index);
        pictures.insert(cell->icon->sprite.get());
        // Index 0 is owned from the start in both families. Beyond that, swimming skin 3 and
        // resting skin 2 are the ones unlocked above.
        const bool owned =
            cell->index == 0 || (cell->isStatic ? cell->index == 2 : cell->index == 3);
        EXPECT_EQ(cell->button->activeSelf(), !owned);
        EXPECT_EQ(cell->icon->color, owned ? platform::Color::White() : platform::Color::Black());
    }
    EXPECT_EQ(pictures.size(), cells.size()) << "every cell its own fish";
}

TEST_F(HomeTest, ABoughtSkinSwimsInTheLevelsThatFollow) {
    // Exactly the price of one skin.
    GameData::diamonds(2000);
    LoadLevel(2);
    game::ShopCanvas* shop = OpenShop();
    Tap(ButtonIn(Cell(shop, false, 7)->button.get()));
    Tap(ButtonIn(shop->gameObject(), "Back"));
    EXPECT_TRUE(game::UIManager::IsReloading()) << "leaving the shop reloads";
    Seconds(1.0f);
    EXPECT_EQ(GameData::state, game::GameState::Playing);
    EXPECT_TRUE(game::InputManager::Instance->enabled()) << "the new scene takes cuts";
    // The same seeded levels, with skin 7 among the skins drawn from.
    const platform::SpritePtr body = platform::Sprites::Load("sprites/fish/body_7.svg", 128, 192);
    // Counts sprite renderers showing the body picture of skin 7. The comparison is by pointer and
    // relies on Load returning the same sprite for the same path and size.
    int swimming = 0;
    // Skins are drawn at random among the owned ones, so one level alone might not contain it;
    // five levels give the draw enough chances.
    for (int level = 2; level <= 6; ++level) {
        LoadLevel(level);
        for (const auto& fish : game::GameManager::Instance->levelCreator->fishes)
            for (auto* sprite :
                 fish->gameObject()->GetComponentsInChildren<platform::SpriteRenderer>())
                swimming += sprite->sprite == body;
    }
    EXPECT_GT(swimming, 0);
}

TEST_F(HomeTest, TheShopsVideoPaysFiveHundredEvenAfterTheShopClosed) {
    sdk->script.holdAdverts = true;
    LoadLevel(2);
    game::ShopCanvas* shop = OpenShop();
    Tap(ButtonIn(shop->rvButton.get()));
    ASSERT_TRUE(sdk->FinishAdvert());
    // Time for the counter in the shop to run up to the new amount before its label is read.
    Seconds(1.0f);
    EXPECT_EQ(GameData::diamonds(), 500);
    EXPECT_EQ(shop->diamondBar->label->text, "500");

    // The second video is started, then the shop is left and the scene reloads before the result
    // comes. The payment must therefore not depend on the shop object, and the balance goes from
    // 500 to 1000.
    shop = Screens().shopCanvas.get();
    Tap(ButtonIn(shop->rvButton.get()));
    Tap(ButtonIn(shop->gameObject(), "Back"));
    Seconds(1.0f);
    EXPECT_FALSE(game::ShopCanvas::Instance) << "the scene was reloaded";
    ASSERT_TRUE(sdk->FinishAdvert());
    EXPECT_EQ(GameData::diamonds(), 1000);

    // Set after the reward checks, so the balance of 1000 has to stay as it is.
    sdk->script.rewardEarned = false;
    LoadLevel(2);
    Tap(ButtonIn(OpenShop()->rvButton.get()));
    ASSERT_TRUE(sdk->FinishAdvert());
    EXPECT_EQ(GameData::diamonds(), 1000) << "a video without reward grants nothing";
}

TEST_F(HomeTest, ACellsVideoUnlocksItsSkinOnlyWhenWatched) {
    sdk->script.holdAdverts = true;
    // The unrewarded video comes first. It has to leave skin 5 locked, which also gives the second
    // pass a cell that still offers its video.
    for (const bool earned : {false, true}) {
        sdk->script.rewardEarned = earned;
        LoadLevel(2);
        game::FishCell* cell = Cell(OpenShop(), false, 5);
        // The cell has a button for paying and one for watching, so the child is named here.
        Tap(ButtonIn(cell->button.get(), "WatchRV"));
        EXPECT_FALSE(cell->IsOwned()) << "not before the video";
        ASSERT_TRUE(sdk->FinishAdvert());
        EXPECT_EQ(cell->IsOwned(), earned);
        // The video replaces the price and does not pay the shop's 500 either.
        EXPECT_EQ(GameData::diamonds(), 0);
    }
}

TEST_F(HomeTest, SettingsSwitchAndSaveAtOnceAndClosingDoesNotReload) {
    LoadLevel(2);
    Tap(HomeButton("SettingsButton"));
    game::SettingsCanvas* settings = Screens().settingsCanvas.get();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(input->enabled());
    EXPECT_FALSE(HomeButton("ShopButton")->IsInteractable()) << "covered by the popup";
    EXPECT_EQ(settings->soundsIcon->sprite, settings->soundsOn);
    EXPECT_EQ(settings->vibrationIcon->sprite, settings->vibrationOff);

    // The tap that turns sounds off is silent and the one that turns them on clicks, so the new
    // setting has to be applied before the click is played.
    int clicks = ClicksPlayed();
    Tap(ButtonIn(settings->gameObject(), "Sounds"));
    EXPECT_EQ(ClicksPlayed(), clicks) << "turned off: no click";
    EXPECT_EQ(settings->soundsIcon->sprite, settings->soundsOff);
    Tap(ButtonIn(settings->gameObject(), "Sounds"));
    EXPECT_EQ(ClicksPlayed(), clicks + 1) << "turned on: one click";

    Tap(ButtonIn(settings->gameObject(), "Music"));
    EXPECT_EQ(settings->musicIcon->sprite, settings->musicOff);
    // The music has to stop with the tap itself, not at the next start or scene.
    EXPECT_FALSE(platform::Audio::IsMusicPlaying());
    Tap(ButtonIn(settings->gameObject(), "Vibration"));
    EXPECT_EQ(settings->vibrationIcon->sprite, settings->vibrationOn);
    // Read from storage while the popup is still open; -1 would mean that nothing had been
    // written.
    EXPECT_EQ(platform::PlayerPrefs::GetInt("Music", -1), 0);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("Sound", -1), 1);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("vibration", -1), 1);

    Tap(ButtonIn(settings->gameObject(), "Privacy"));
    EXPECT_TRUE(sdk->IsPrivacySettingsOpen());
    sdk->ClosePrivacySettings();

    Tap(ButtonIn(settings->gameObject(), "Back"));
    Frames(1);
    EXPECT_FALSE(Screens().settingsCanvas);
    // Settings take effect in place, so unlike the shop the popup just closes and the level behind
    // it stays as it was.
    EXPECT_FALSE(game::UIManager::IsReloading());
    EXPECT_TRUE(HomeButton("ShopButton")->IsInteractable()) << "the home screen is back";
    EXPECT_TRUE(input->enabled());

    // A new process reads them back.
    clean.Restart();
    // Spoiled on purpose, so the true that follows can come only from Init reading the stored
    // value.
    GameData::_vibration = false;
    GameData::Init();
    EXPECT_TRUE(GameData::vibration());
    // Destroyed at once, so that the next call to Instance has to set up a new manager, which
    // takes its switches from storage.
    platform::DestroyImmediate(game::SoundManager::Instance()->gameObject());
    EXPECT_FALSE(game::SoundManager::Instance()->hasMusic());
    EXPECT_TRUE(game::SoundManager::Instance()->hasSound());
}

TEST_F(HomeTest, TheBubbleShowsOnOddLevelsFromThreeAndDropsItsBallsUnderItself) {
    struct Case {
        int level;
        bool enabled, shown;
    };
    // Shown when the level is odd, at least 3, and the switch is on. Level 1 is odd but too early,
    // and the last case is level 3 with the switch off.
    for (const Case c : {Case{1, true, false}, Case{2, true, false}, Case{3, true, true},
                         Case{4, true, false}, Case{5, true, true}, Case{3, false, false}}) {
        SCOPED_TRACE(c.level);
        game::RemoteConfigLoader::ABTestConfig.RVMultiplierBubbleEnabled = c.enabled;
        StartLevel(c.level);
        auto* bubble = game::GameCanvas::Instance->gameObject()
                           ->GetComponentInChildren<game::InGameMultiplierRVButton>(true);
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->isVisible(), c.shown);
        EXPECT_EQ(bubble->buttonUI->gameObject()->activeSelf(), c.shown);
    }

    game::RemoteConfigLoader::ABTestConfig.RVMultiplierBubbleEnabled = true;
    StartLevel(3);
    auto* bubble = game::GameCanvas::Instance->gameObject()
                       ->GetComponentInChildren<game::InGameMultiplierRVButton>(true);
    // Replaces the random draw with a known reward: two balls of value 2 and one of value 3, three
    // in all.
    bubble->selectedReward = {{}, 2, 1};
    // Taken before the tap, because the bubble is gone afterwards and its place on the screen is
    // needed to find the point in the pool below.
    const glm::vec2 at = bubble->buttonUI->WorldRect().center();
    const glm::vec3 under = input->GetWorldPosition({at.x, at.y, 0.0f});
    // The balls of the level itself, so that the ones the bubble adds can be told apart from them.
    const auto before = platform::FindObjectsOfType<game::Ball>();
    Tap(ButtonIn(bubble->gameObject()));
    EXPECT_FALSE(bubble->isVisible());
    std::vector<game::Ball*> dropped;
    for (game::Ball* ball : platform::FindObjectsOfType<game::Ball>())
        if (std::find(before.begin(), before.end(), ball) == before.end())
            dropped.push_back(ball);
    ASSERT_EQ(dropped.size(), 3u);
    int x2 = 0, x3 = 0;
    for (game::Ball* ball : dropped) {
        EXPECT_TRUE(ball->isOut);
        // Whole offsets of -2 to 1 around the point under the bubble (the ball has begun to fall).
        const glm::vec3 p = ball->transform()->position();
        // The range of -2 to 1 with a tolerance of 0.3 gives -2.3 to 1.3. Height has an upper
        // limit only, as falling takes the balls further down.
        EXPECT_GE(p.x, under.x - 2.3f);
        EXPECT_LE(p.x, under.x + 1.3f);
        EXPECT_LE(p.y, under.y + 1.3f);
        (ball->value == 2 ? x2 : x3) += 1;
    }
    EXPECT_EQ(x2, 2);
    EXPECT_EQ(x3, 1);
    EXPECT_TRUE(sdk->rewardedVideos.empty()) << "the video comes after a second";
    // The balls are already in the pool by then; the video is asked for later, once a second has
    // passed.
    Seconds(1.1f);
    EXPECT_EQ(sdk->rewardedVideos, std::vector<std::string>{"rv_bonus_multiplier_balls"});

    StartLevel(5);
    bubble = game::GameCanvas::Instance->gameObject()
                 ->GetComponentInChildren<game::InGameMultiplierRVButton>(true);
    ASSERT_TRUE(bubble->isVisible());
    // The bubble has to go without having been tapped when the level ends.
    game::GameManager::Instance->Win();
    Frames(2);
    EXPECT_FALSE(bubble->isVisible()) << "gone with the level's end";
}

TEST_F(HomeTest, TheBubblesDrawDoesNotChangeTheLevelAndReplaysTheSameHeadless) {
    std::vector<std::string> picks;
    std::vector<std::size_t> fences;
    // The first two runs are identical and must draw the same reward. The third has the bubble off
    // and is compared with the first, which shows that the bubble's draw does not disturb the
    // random numbers the level is built from.
    for (const bool enabled : {true, true, false}) {
        game::RemoteConfigLoader::ABTestConfig.RVMultiplierBubbleEnabled = enabled;
        // The draw depends on the engine's clock, so each run has to begin at the same time.
        platform::Time::ResetForTests();
        StartLevel(3);
        fences.push_back(RingSize());
        auto* bubble = game::GameCanvas::Instance->gameObject()
                           ->GetComponentInChildren<game::InGameMultiplierRVButton>(true);
        if (enabled)
            picks.push_back(bubble->selectedReward.visual->name);
    }
    EXPECT_EQ(picks[0], picks[1]) << "the engine's clock, not the system's";
    EXPECT_EQ(fences[0], fences[2]);
}

TEST_F(HomeTest, TheLeaderboardOfANewPlayer) {
    // Set before the screen is opened, so the row of the player can be checked against a known
    // score.
    GameData::totalScore(1500);
    LoadLevel(2);
    Tap(HomeButton("LeaderboardButton"));
    EXPECT_FALSE(Shown(Home().badge->gameObject()));
    game::LeaderboardCanvas* board = Screens().leaderboardCanvas.get();
    ASSERT_NE(board, nullptr);
    Frames(1);
    // The player is in row 5, so at least six rows are needed before the cells are indexed.
    ASSERT_GE(board->cells.size(), 6u);
    // Turns the text shown back into a number; the thousands separators have to go first, because
    // parsing would stop at the comma and read 1,500 as 1.
    const auto score = [&](std::size_t i) {
        std::string t = board->cells[i]->scoreLabel->text;
        std::erase(t, ',');
        return std::stoll(t);
    };
    for (std::size_t i = 0; i < board->cells.size(); ++i) {
        SCOPED_TRACE(i);
        game::LeaderboardCell& cell = *board->cells[i];
        // The list begins five places above the player: 99994 + 5 = 99999, the rank of a new
        // player.
        EXPECT_EQ(cell.rankLabel->text, fmt::format("#{}", 99994 + static_cast<int>(i)));
        if (i == 5) {
            EXPECT_EQ(cell.nameLabel->text, "YOU");
            EXPECT_EQ(score(i), 1500);
        } else {
            EXPECT_EQ(cell.nameLabel->text,
                      game::LeaderboardCell::NameOf(99994 + static_cast<int>(i)));
            EXPECT_GE(score(i), 0) << "never below 0";
        }
        // Scores may be equal from one row to the next but must not rise, since rows that have run
        // down to 0 follow each other.
        if (i > 0) {
            EXPECT_GE(score(i - 1), score(i));
        }
    }
    // The row just above the player has to be strictly better, or the order would make no sense.
    EXPECT_GT(score(4), 1500);
    EXPECT_EQ(score(board->cells.size() - 1), 0) << "1500 runs out within ten rows";
    Tap(ButtonIn(board->gameObject(), "Back"));
    Frames(1);
    EXPECT_FALSE(Screens().leaderboardCanvas);
    EXPECT_TRUE(input->enabled());
    EXPECT_FALSE(game::UIManager::IsReloading());
}

TEST_F(HomeTest, ANewPlayersFirstWinLeadsToAHomeScreenWithAShopThatSellsTheWonDiamonds) {
    StartLevel(1);
    EXPECT_FALSE(Home().gameObject()->activeSelf()) << "the first touch took the home screen";
    // One skin's price, placed in the level's own winnings so that it has to travel through the
    // win screens into the balance.
    GameData::diamondsInLevel = 2000;
    GameData::moves = 0;
    game::GameManager::Instance->Win();
    Frames(1);
    game::WinCanvas* win = Screens().winCanvas.get();
    // The win screen plays its sequence first; the leaderboard comes up within these four seconds.
    Seconds(4.0f);
    EXPECT_TRUE(win->leaderboardPopup->gameObject()->activeInHierarchy()) << "the climb shows";
    Tap(ButtonIn(win->nextButton->gameObject()));
    Seconds(0.5f);
    // The next button leads to the fish popup, and collecting there is what moves the game on to
    // level 2.
    Tap(ButtonIn(win->fishPopup->gameObject(), "Collect"));
    Seconds(0.8f);
    ASSERT_EQ(GameData::level, 2);
    // A lower number is a better rank, and 99999 is where a new player starts.
    EXPECT_LT(GameData::_rank(), 99999) << "the win climbed";
    ASSERT_TRUE(Shown(Home().shopButton));
    ASSERT_TRUE(Shown(Home().leaderboardButton));
    ASSERT_EQ(GameData::diamonds(), 2000);
    game::ShopCanvas* shop = OpenShop();
    Tap(ButtonIn(Cell(shop, false, 8)->button.get()));
    EXPECT_EQ(GameData::diamonds(), 0);
    EXPECT_EQ(GameData::skins, (std::vector<std::int32_t>{0, 8}));
    Tap(ButtonIn(shop->gameObject(), "Back"));
    Seconds(1.0f);
    EXPECT_TRUE(Shown(Home().shopButton)) << "back on the home screen of level 2";
    clean.Restart();
    // Emptied in memory, so the two skins can come back only from what was stored.
    GameData::skins.clear();
    GameData::Init();
    EXPECT_EQ(GameData::skins, (std::vector<std::int32_t>{0, 8})) << "kept across a restart";
}

TEST(AddxBallsCounterTest, TheRunFromZeroPointSixFiveToFivePointFourFiveShowsOneToFive) {
    struct Case {
        float value;
        int count;
    };
    // An exact half goes to the even neighbour: 1.5 and 2.5 both give 2, 3.5 and 4.5 both give 4.
    // So 2 and 4 hold a little longer than 3, and the ends of the run, 0.65 and 5.45, give 1 and
    // 5.
    for (const Case c : {Case{0.65f, 1}, Case{1.5f, 2}, Case{2.5f, 2}, Case{3.49f, 3},
                         Case{3.5f, 4}, Case{4.5f, 4}, Case{5.45f, 5}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(game::AddxBallsButtonRV::CountAt(c.value), c.count) << "halves to even";
    }
}

TEST(LeaderboardRulesTest, TheRankGainFollowsTheLevelScore) {
    struct Case {
        int score, low, high;
    };
    // Both sides of each limit: a score of 5000 or 25000 already belongs to the higher band. The
    // bands hold 15, 25 and 25 values.
    for (const Case c :
         {Case{4999, 25, 39}, Case{5000, 40, 64}, Case{24999, 40, 64}, Case{25000, 65, 89}}) {
        SCOPED_TRACE(c.score);
        std::set<int> seen;
        // The gain is random, so many draws are collected. With at most 25 values in a band, 400
        // draws are practically certain to meet both ends if the values are equally likely.
        for (int i = 0; i < 400; ++i)
            seen.insert(game::LeaderboardPopup::RankGain(c.score));
        EXPECT_EQ(*seen.begin(), c.low);
        EXPECT_EQ(*seen.rbegin(), c.high);
    }
    // The name depends on the rank alone, so a row keeps its name whenever it is built again, and
    // these neighbours differ.
    EXPECT_EQ(game::LeaderboardCell::NameOf(4242), game::LeaderboardCell::NameOf(4242));
    EXPECT_NE(game::LeaderboardCell::NameOf(4242), game::LeaderboardCell::NameOf(4243));
}

TEST_F(HomeTest, TheWinPopupClimbsByTheGainAndAFreshRankReplacesOneBelowOne) {
    StartLevel(2);
    GameData::_rank(30);
    GameData::rank = 30;
    // Far below 5000, so the gain comes from the lowest band, 25 to 39.
    GameData::scoreInLevel = 100;
    GameData::moves = 0;
    game::GameManager::Instance->Win();
    Frames(1);
    game::WinCanvas* win = Screens().winCanvas.get();
    game::LeaderboardPopup* popup = win->leaderboardPopup.get();
    // Waits for the popup however long the win sequence takes, but gives up after 600 frames so
    // that a popup that never opens fails the next assertion.
    for (int i = 0; i < 600 && !popup->gameObject()->activeInHierarchy(); ++i)
        Frames(1);
    ASSERT_TRUE(popup->gameObject()->activeInHierarchy());
    platform::RecyclingScrollList* list = popup->unlimitedScroller.get();
    EXPECT_EQ(list->itemCount(), 100);
    EXPECT_LT(list->rowCount(), 20) << "only the rows in view are made";
    const std::string fresh = popup->myCell->rankLabel->text;
    // Drops the leading # and reads the rank that the climb starts from.
    const int start = std::stoi(fresh.substr(1));
    EXPECT_GE(start, 150);
    EXPECT_LT(start, 500);
    // The improved rank is already stored while the label still shows the old one, so closing the
    // game during the animation loses nothing. The gain is the difference of the two.
    const int saved = GameData::_rank();
    const int gain = start - saved;
    EXPECT_GE(gain, 25);
    EXPECT_LT(gain, 40);
    // Long enough for the label to count all the way to the stored rank.
    Seconds(6.5f);
    EXPECT_EQ(popup->myCell->rankLabel->text, fmt::format("#{}", saved)) << "counted down";
    // Rows exist only while they are in view, so there may be none for index 90 at this moment;
    // its name is compared only if there is one.
    if (platform::GameObject* row = list->RowForIndex(90)) {
        EXPECT_EQ(row->GetComponent<game::LeaderboardCell>()->nameLabel->text,
                  game::LeaderboardCell::NameOf(90 + 30 - 95));
    }
}

}  // namespace
}  // namespace ui_test
