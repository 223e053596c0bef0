// The HUD on the real game scene: stars of the progress bar, the star bar, the pools
// indicator, the left-over moves and the retry button.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "game/core/GameData.h"
#include "game/core/RemoteConfigLoader.h"
#include "game/core/TimeHolds.h"
#include "game/flow/GameManager.h"
#include "game/level/LevelCreator.h"
#include "game/ui/GameCanvas.h"
#include "game/ui/ProgresBar.h"
#include "game/ui/SegmentIndicator.h"
#include "game/ui/StarBar.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/ScreenFixture.h"

namespace ui_test {
namespace {

using game::GameData;
using game::GameState;

// Checks HUD widgets against level state that the tests write straight into GameData. Each test
// starts a level, overwrites the static fields it cares about, calls the matching update function
// by hand and reads the widgets or the counters that follow. Start the level before writing the
// fields, since the values belong to a running level. Star awards and texts are checked straight
// after the call, while fills, the bonus count-down and the pulse are animated and need simulated
// seconds first.
class HudTest : public ScreenFixture {
  protected:
    /// The level's stars on the bar and the star bar are shown (the finish line is off).
    void WithStars() { game::RemoteConfigLoader::ABTestConfig.BetterEndLevelSlicesEnabled = false; }
    // Turns a removed share into the two areas the bar reads: 0.85 removed leaves areaFilled at 15
    // of 100. The pointer is updated directly, so a star award can be checked without a frame
    // passing.
    static void Progress(float removed) {
        GameData::area = 100.0f;
        GameData::areaFilled = 100.0f * (1.0f - removed);
        game::ProgresBar::UpdatePointer();
    }
};

TEST_F(HudTest, TheBarAwardsItsStarsAtSixtySeventyAndEightyPercentWhilePlaying) {
    struct Case {
        float before, after;
        int stars;
        bool playing;
    };
    const Case cases[] = {
        {0.5f, 0.85f, 3, true},  // one cut past all three, in order
        {0.0f, 0.6f, 1, true},   // exactly 60 % counts
        {0.0f, 0.79f, 2, true}, {0.0f, 0.59f, 0, true},
        {0.0f, 0.9f, 0, false},  // after the level ended: none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        WithStars();
        StartLevel(4);
        // Runs while the level still plays in each case. The starting shares are all below 0.6, so
        // no star is awarded yet and the count checked below comes from the second step alone.
        Progress(c.before);
        if (!c.playing)
            GameData::state = GameState::Win;
        Progress(c.after);
        EXPECT_EQ(GameData::starsInLevel, c.stars);
        game::ProgresBar* bar = game::ProgresBar::Instance.get();
        // Slot i belongs to star i + 1. With two stars awarded, slots 0 and 1 must be empty and
        // slot 2 must still hold its star.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(static_cast<bool>(bar->stars[static_cast<std::size_t>(i)]), i >= c.stars)
                << "an awarded star leaves the bar's list";
        // The fill glides to its value. It follows the progress even in the case where the level
        // has ended and no star is given.
        Seconds(0.3f);
        EXPECT_NEAR(bar->fill->fillAmount(), c.after, 1e-3f);
        // The ended case is put back into play here and may now earn stars at 0.9, which is why
        // the check below is a lower bound and not an equality.
        GameData::state = GameState::Playing;
        Progress(c.after);
        EXPECT_GE(GameData::starsInLevel, c.stars) << "a star is awarded once a level";
    }
}

TEST_F(HudTest, TheStarBarCompletesEveryStarTheScorePassed) {
    WithStars();
    StartLevel(4);
    GameData::star1 = 100;
    GameData::star2 = 300;
    GameData::star3 = 600;
    GameData::score = 450;
    game::GameCanvas::UpdateLabel(false);
    EXPECT_EQ(GameData::starsInLevel, 2) << "two stars complete in one call";
    const game::StarBar* stars = game::GameCanvas::Instance->starBar.get();
    EXPECT_FLOAT_EQ(stars->star1->fillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(stars->star2->fillAmount(), 1.0f);
    // Each gauge starts after the sum of the thresholds before it. The first two use up 400 of the
    // 450 points, so the third shows 50 of the remaining 200, a fill of 0.25, and not 450 of 600.
    EXPECT_NEAR(stars->star3->fillAmount(), (450.0f - 100 - 300) / (600.0f - 100 - 300), 1e-5f);
}

TEST_F(HudTest, TheSegmentIndicatorShowsOneBoxPerPoolAndTicksThePassedOnes) {
    struct Case {
        int pools, passed;
        bool shown;
        std::array<bool, 3> boxes, ticks;
        float firstX;
    };
    // The first box's x keeps the row centred with boxes 75 apart: three start at -75, two at
    // -37.5. Changing the spacing or the number of boxes moves these figures.
    const Case cases[] = {
        {1, 0, false, {true, true, true}, {false, false, false}, -75.0f},
        {2, 1, true, {true, true, false}, {true, false, false}, -37.5f},
        {3, 2, true, {true, true, true}, {true, true, false}, -75.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pools);
        StartLevel(4);
        GameData::segments = c.pools;
        GameData::segmentsPassed = c.passed;
        game::ProgresBar::UpdateSegments();
        game::SegmentIndicator* indicator = game::ProgresBar::Instance->segmentIndicator.get();
        EXPECT_EQ(indicator->gameObject()->activeSelf(), c.shown);
        // A single pool hides the whole indicator, so the boxes, ticks and x of that row are
        // placeholders that are not compared.
        if (!c.shown)
            continue;
        EXPECT_FLOAT_EQ(indicator->checks[0]->anchoredPosition().x, c.firstX);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(indicator->checks[i]->gameObject()->activeSelf(), c.boxes[i]) << i;
            EXPECT_EQ(indicator->checksPassed[i]->gameObject()->activeSelf(), c.ticks[i]) << i;
        }
    }
}

TEST_F(HudTest, FourMovesLeftAtTheWinAreFourRisesOfTenPercent) {
    StartLevel(4);
    GameData::moves = 4;
    GameData::scoreInLevel = 1000;
    game::GameCanvas::AnimateBonusMoves();
    // Long enough for the four rises to finish one after another. They compound: a flat ten
    // percent of the starting score would end at 1400 instead of 1464.
    Seconds(1.6f);
    EXPECT_EQ(GameData::moves, 0);
    // 1000 -> 1100 -> 1210 -> 1331 -> 1464 (each rise rounded)
    EXPECT_EQ(GameData::scoreInLevel, 1464);
    EXPECT_EQ(game::GameCanvas::Instance->movesLabel->text, "0");
}

TEST_F(HudTest, TheMovesLabelWarnsAtOneAndPulsesAtZero) {
    StartLevel(4);
    game::GameCanvas* hud = game::GameCanvas::Instance.get();
    GameData::moves = 1;
    game::GameCanvas::UpdateMoves(true);
    EXPECT_TRUE(hud->oneMoveLeftText->activeSelf());
    GameData::moves = 0;
    game::GameCanvas::UpdateMoves(true);
    // The scale is sampled partway through the pulse, so a different pulse length or strength may
    // need another waiting time here.
    Seconds(0.25f);
    EXPECT_GT(hud->movesLabel->transform()->localScale().x, 1.1f) << "the warning pulses";
    EXPECT_EQ(hud->movesLabel->text, "0");
}

TEST_F(HudTest, RetryReloadsAtOnceOnTheFirstTwoLevelsAndAfterAnAdvertLater) {
    struct Case {
        int level;
        bool advert;
    };
    // Levels 2 and 3 sit on either side of the limit from which a retry shows an advert.
    for (const Case c : {Case{1, false}, Case{2, false}, Case{3, true}, Case{7, true}}) {
        SCOPED_TRACE(c.level);
        // Holding the advert keeps it open until FinishAdvert is called, which lets the test look
        // at the paused game in between.
        sdk->script.holdAdverts = true;
        sdk->script.interstitialShown = true;
        StartLevel(c.level);
        // The sdk's records go on growing from case to case, so the checks compare with the counts
        // taken just before the tap.
        const auto finishedBefore = sdk->gamesFinished.size();
        const int advertsBefore = sdk->interstitialsRequested;
        game::GameCanvas* hud = game::GameCanvas::Instance.get();
        platform::Button* retry = ButtonIn(hud->retryButton.get());
        Tap(retry);
        Tap(retry);  // a second tap starts nothing more
        ASSERT_EQ(sdk->gamesFinished.size(), finishedBefore + 1);
        EXPECT_FALSE(sdk->gamesFinished.back().won);
        EXPECT_EQ(sdk->gamesFinished.back().levelText, fmt::format("{:05d}", c.level));
        EXPECT_EQ(sdk->interstitialsRequested - advertsBefore, c.advert ? 1 : 0);
        // With an advert the order is pause, advert, then reload. Time stands still and no reload
        // has begun until the advert is finished; without one the reload starts within the tap.
        if (c.advert) {
            EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.0f) << "the game waits for the advert";
            EXPECT_FALSE(game::UIManager::IsReloading());
            sdk->FinishAdvert();
            Frames(1);
        }
        EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);
        EXPECT_TRUE(game::UIManager::IsReloading());
        Seconds(0.7f);
        EXPECT_EQ(GameData::level, c.level) << "the same level again";
        EXPECT_FALSE(game::UIManager::IsReloading()) << "a fresh scene";
    }
}

TEST_F(HudTest, ProgressFillsTheHudsGaugeAndPassesOnlyBeyondTheDifficulty) {
    struct Case {
        float difficulty, removed, gauge;
        int diamonds, passed;
        GameState state;
    };
    // The gauge shows half of the removed share over the difficulty and stops at 0.5: 0.4 / 0.8 /
    // 2 is 0.25, while 0.4 / 0.3 would exceed the goal and stays at 0.5. Diamonds follow the
    // removed share alone, 40 for 0.4, whatever the difficulty.
    const Case cases[] = {
        {0.8f, 0.4f, 0.25f, 40, 0, GameState::Playing},
        {0.4f, 0.4f, 0.5f, 40, 0, GameState::Playing},  // exactly the goal is not enough
        {0.3f, 0.4f, 0.5f, 40, 1, GameState::Win},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        StartLevel(4);
        game::LevelCreator* creator = game::GameManager::Instance->levelCreator.get();
        platform::Image* gauge = creator->gauge.get();
        ASSERT_NE(gauge, nullptr) << "the scene gives the level its HUD's gauge";
        // With one segment, passing it also wins the level, so a single call shows both the count
        // and the state change.
        GameData::segments = 1;
        GameData::segmentsPassed = 0;
        GameData::difficulty = c.difficulty;
        GameData::area = 100.0f;
        GameData::areaFilled = 100.0f * (1.0f - c.removed);
        creator->UpdateProgressionAndWinCondition();
        Seconds(0.3f);
        EXPECT_NEAR(gauge->fillAmount(), c.gauge, 1e-4f);
        EXPECT_EQ(GameData::diamondsInLevel, c.diamonds);
        EXPECT_EQ(GameData::segmentsPassed, c.passed);
        EXPECT_EQ(GameData::state, c.state);
    }
}

TEST_F(HudTest, CheerUpsPraiseLargeCutsInTheHudsArea) {
    StartLevel(4);
    game::LevelCreator* creator = game::GameManager::Instance->levelCreator.get();
    platform::RectTransform* base = game::GameCanvas::Instance->cheerUpBase.get();
    ASSERT_NE(base, nullptr);
    const platform::Rect area = base->rect();
    const auto word = [](const char* name) {
        return platform::Template{name, [name](platform::Transform* parent) {
                                      return platform::GameObject::Create(name, parent);
                                  }};
    };
    struct Case {
        float destroyed;
        bool withReallyGood;
        const char* shown;
    };
    // A large cut falls back to "good" when there is no "really good" prefab, even at 100. Below
    // the lower limit nothing is spawned, as with 29.
    const Case cases[] = {
        {50, true, "really good"}, {40, true, "good"},   {29, true, nullptr},
        {60, false, "good"},       {100, false, "good"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destroyed);
        creator->good_prefabs = {word("good")};
        creator->reallyGood_prefabs.clear();
        if (c.withReallyGood)
            creator->reallyGood_prefabs = {word("really good")};
        const int before = base->childCount();
        creator->PlayCheerUps(c.destroyed, 100.0f - c.destroyed);
        if (!c.shown) {
            EXPECT_EQ(base->childCount(), before);
            continue;
        }
        ASSERT_EQ(base->childCount(), before + 1);
        // The new word is the last child, so the count taken before the call is its index.
        platform::Transform* shown = base->GetChild(before);
        EXPECT_EQ(shown->gameObject()->name, c.shown);
        const glm::vec3 p = shown->localPosition();
        EXPECT_LE(std::abs(p.x), area.width / 2.0f);
        EXPECT_LE(std::abs(p.y), area.height / 2.0f);
        // The cases share one started level, so the word is removed at once to leave the area as
        // the next case expects it.
        platform::DestroyImmediate(shown->gameObject());
    }
}

}  // namespace
}  // namespace ui_test
