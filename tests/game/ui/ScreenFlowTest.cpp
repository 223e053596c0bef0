// The end of a level through its screens on the real game scene, with taps on the real buttons:
// win, next and the next level; the fish popup after level 1; the multiplied diamonds of the
// video; lose, revive and play on; lose and retry.

#include <gtest/gtest.h>

#include "game/core/GameData.h"
#include "game/flow/GameManager.h"
#include "game/ui/ErrorCanvas.h"
#include "game/ui/FishPopup.h"
#include "game/ui/LoseCanvas.h"
#include "game/ui/MultiplierIndicator.h"
#include "game/ui/ReviveCountdown.h"
#include "game/ui/WinCanvas.h"
#include "platform/ui/Text.h"
#include "tests/support/ScreenFixture.h"

namespace ui_test {
namespace {

using game::GameData;
using game::GameState;

// Plays out the end of a level: a test forces a win or a loss on the GameManager, lets simulated
// time bring the screen in, taps its buttons and checks what was paid, booked, requested from the
// sdk and loaded next. The screens are reached through Screens(), and GameData carries the results
// between them. Level values have to be written before the win or loss, and a tap counts only once
// the buttons have appeared. Settings on the sdk's script and the saved totals outlast a case, so
// loops restore them or measure differences.
class ScreenFlowTest : public ScreenFixture {
  protected:
    // Set the level's diamonds and moves before calling this: the label already shows the sum
    // after the one frame that passes here.
    game::WinCanvas* WinLevel() {
        game::GameManager::Instance->Win();
        Frames(1);
        return Screens().winCanvas.get();
    }
    /// Waits until the win screen's buttons have come in.
    void WaitForButtons() { Seconds(4.0f); }
    // nextButton is a canvas group used for fading and blocking, so the button to tap is looked up
    // on its object.
    platform::Button* Next(game::WinCanvas* win) { return ButtonIn(win->nextButton->gameObject()); }
    platform::Button* Video(game::WinCanvas* win) {
        return ButtonIn(win->nextButtonRV->gameObject());
    }
};

TEST_F(ScreenFlowTest, DiamondsPickedUpBeforeTheLastCutAreBankedWithTheLevelsShare) {
    StartLevel(4);
    GameData::moves = 0;
    GameData::diamondsPickedUp = 2;  // two diamonds reached by the balls of earlier cuts
    GameData::diamondsInLevel = 37;  // what the last cut wrote
    game::WinCanvas* win = WinLevel();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->label->text, "GET  39");
    WaitForButtons();
    // Read after the buttons are in, so the difference below is the tap's payment alone: 2 picked
    // up plus 37 from the level.
    const int diamonds = GameData::diamonds();
    Tap(Next(win));
    EXPECT_EQ(GameData::diamonds(), diamonds + 39);
}

TEST_F(ScreenFlowTest, WinNextStartsTheNextLevelAndBanksTheDiamonds) {
    StartLevel(4);
    // With no moves left, no bonus rise of ten percent can turn the 250 into 275 before it is
    // booked.
    GameData::moves = 0;
    GameData::diamondsInLevel = 37;
    GameData::scoreInLevel = 250;
    GameData::score = 250;
    game::WinCanvas* win = WinLevel();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->label->text, "GET  37");
    EXPECT_FALSE(game::InputManager::Instance->enabled()) << "the pool is still";
    // Tapped too early on purpose. The tap must neither start the reload nor use up the later one.
    Tap(Next(win));
    EXPECT_FALSE(game::UIManager::IsReloading()) << "the buttons are not there yet";
    WaitForButtons();
    EXPECT_EQ(sdk->interstitialsRequested, 1) << "next level 5 is above 3: an advert first";
    // The score is booked while the buttons come in, before a tap on Next; the diamonds are banked
    // only by that tap.
    EXPECT_EQ(GameData::totalScore(), 250);
    EXPECT_TRUE(GameData::isNewBest);
    const int diamonds = GameData::diamonds();
    Tap(Next(win));
    Tap(Next(win));
    EXPECT_EQ(GameData::diamonds(), diamonds + 37) << "banked once";
    Seconds(0.8f);
    EXPECT_EQ(GameData::level, 5);
    EXPECT_EQ(GameData::state, GameState::Playing) << "the next level plays";
}

TEST_F(ScreenFlowTest, TheButtonsWaitForTheCupAndTheAdvertComesOnlyAfterLevelThree) {
    struct Case {
        int level;
        int adverts;
    };
    for (const Case c : {Case{1, 0}, Case{2, 0}, Case{3, 1}}) {
        SCOPED_TRACE(c.level);
        StartLevel(c.level);
        const int before = sdk->interstitialsRequested;
        // Set before the win so that the screen finds the cup busy from its first frame.
        GameData::isCupActive = true;
        game::WinCanvas* win = WinLevel();
        Seconds(3.0f);
        EXPECT_EQ(GameData::totalScore(), 0) << "the cup is still busy";
        GameData::isCupActive = false;
        Seconds(0.2f);
        EXPECT_EQ(GameData::totalScore(), 0) << "idle for less than 0.25 s";
        // Written only now to pin the moment of booking. Had the score been booked during the
        // earlier waits, these 10 points would have been missed and the total would still be 0.
        GameData::scoreInLevel = 10;
        // Brings the idle time to 0.4 s, past the 0.25 s that the cup has to stay idle.
        Seconds(0.2f);
        EXPECT_EQ(GameData::totalScore(), 10);
        EXPECT_EQ(sdk->interstitialsRequested - before, c.adverts);
        Seconds(3.0f);
        EXPECT_NE(Next(win), nullptr);
        EXPECT_GT(win->nextButton->alpha, 0.99f);
        // The total is kept across levels, and the next case expects it to start at 0.
        GameData::totalScore(0);
    }
}

TEST_F(ScreenFlowTest, TheVideoPaysTheDiamondsTimesTheMultiplierUnderTheArrow) {
    struct Case {
        const char* what;
        bool available, earned;
        int paidByVideo;
        bool errorPopup;
    };
    // 185 is 37 diamonds times 5. A video closed early and a missing video both pay nothing, but
    // only the missing one opens the error popup.
    const Case cases[] = {
        {"watched", true, true, 185, false},
        {"closed early", true, false, 0, false},
        {"no video", false, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartLevel(4);
        sdk->script.rewardedVideoAvailable = c.available;
        sdk->script.rewardEarned = c.earned;
        GameData::moves = 0;
        GameData::diamondsInLevel = 37;
        game::WinCanvas* win = WinLevel();
        WaitForButtons();
        game::MultiplierIndicator* arrow = win->multiplierIndicator.get();
        // The arrow has to stop before it is placed, or it would move on and change the
        // multiplier. At x = 0 it points at 5, and UpdateValue then refreshes both labels.
        arrow->Stop();
        arrow->arrow->SetAnchoredPosition({0.0f, arrow->arrow->anchoredPosition().y});
        arrow->UpdateValue();
        EXPECT_EQ(arrow->plusLabel->text, "+185");
        EXPECT_EQ(arrow->claimLabel->text, "CLAIM  <size=30>X</size>5");
        const int diamonds = GameData::diamonds();
        Tap(Video(win));
        EXPECT_EQ(GameData::diamonds(), diamonds + c.paidByVideo);
        EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);
        EXPECT_EQ(static_cast<bool>(Screens().errorCanvas), c.errorPopup);
        if (c.errorPopup)
            Tap(ButtonIn(Screens().errorCanvas->gameObject()));
        // Only a paid video goes straight on to the next level; otherwise the win screen stays and
        // Next is still open to the player.
        EXPECT_EQ(game::UIManager::IsReloading(), c.paidByVideo > 0);
        Tap(Next(win));
        // The two payments exclude each other: the gain is 185 or 37, never the 222 of both.
        EXPECT_EQ(GameData::diamonds(), diamonds + (c.paidByVideo > 0 ? c.paidByVideo : 37))
            << "the next button pays only when the video did not";
        // The next case starts its level before it writes its own script values, so the defaults
        // are put back here.
        sdk->script.rewardedVideoAvailable = true;
        sdk->script.rewardEarned = true;
    }
}

TEST_F(ScreenFlowTest, AfterLevelOneTheFishPopupStandsBeforeLevelTwoWithEveryOtherButtonOff) {
    StartLevel(1);
    GameData::diamondsInLevel = 10;
    game::WinCanvas* win = WinLevel();
    WaitForButtons();
    Tap(Video(win));
    game::FishPopup* popup = win->fishPopup.get();
    ASSERT_TRUE(popup->gameObject()->activeInHierarchy());
    EXPECT_FALSE(game::UIManager::IsReloading());
    // The video has already paid, so the popup's own button must be the single way on.
    for (platform::CanvasGroup* button :
         {win->nextButton.get(), win->nextButtonRV.get(), win->nextButtonRVNEW.get()})
        EXPECT_FALSE(button->interactable);
    const int diamonds = GameData::diamonds();
    // Calling the handlers directly goes round the disabled buttons, which shows that the handlers
    // themselves refuse a second payment and a second video.
    win->OnClickNextRV();  // whatever still reaches a video button
    win->OnClickNext();
    EXPECT_EQ(GameData::diamonds(), diamonds) << "nothing pays twice";
    EXPECT_EQ(sdk->rewardedVideos.size(), 1u);
    Seconds(0.5f);
    Tap(ButtonIn(popup->gameObject(), "Collect"));
    Seconds(0.8f);
    EXPECT_EQ(GameData::level, 2);
    EXPECT_EQ(GameData::state, GameState::Playing);
}

TEST_F(ScreenFlowTest, NoVideoOpensTheErrorPopupWhichRestoresTheInputItFound) {
    struct Case {
        bool inputOn;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.inputOn);
        StartLevel(4);
        sdk->script.rewardedVideoAvailable = false;
        // Set before the popup opens, because closing it goes back to this state. Simply switching
        // the input on would break the case that began with it off.
        game::InputManager::Instance->SetEnabled(c.inputOn);
        game::UIManager::ShowError();
        game::ErrorCanvas* error = Screens().errorCanvas.get();
        ASSERT_NE(error, nullptr);
        EXPECT_FALSE(game::InputManager::Instance->enabled());
        Seconds(0.3f);
        Tap(ButtonIn(error->gameObject()));
        EXPECT_EQ(game::InputManager::Instance->enabled(), c.inputOn);
        EXPECT_FALSE(Screens().errorCanvas);
        sdk->script.rewardedVideoAvailable = true;
    }
}

TEST_F(ScreenFlowTest, LoseReviveAndPlayOn) {
    StartLevel(4);
    GameData::moves = 0;
    game::GameManager::Instance->Lose(GameState::LoseByMoves);
    Frames(1);
    game::LoseCanvas* lose = Screens().loseCanvas.get();
    ASSERT_NE(lose, nullptr);
    EXPECT_EQ(lose->descriptionLabel->text, "OUT OF MOVES.");
    EXPECT_FALSE(game::GameCanvas::Instance->retryButton->activeSelf());
    Seconds(0.3f);
    game::ReviveCountdown* offer = lose->reviveCountdown.get();
    ASSERT_TRUE(offer->gameObject()->activeInHierarchy()) << "the offer after 0.25 s";
    EXPECT_EQ(offer->reviveLabel->text, "NEED MORE MOVES?");
    Tap(ButtonIn(offer->gameObject(), "Revive"));
    EXPECT_EQ(GameData::state, GameState::Playing);
    // The revive grants two moves on top of the zero set above.
    EXPECT_EQ(GameData::moves, 2);
    EXPECT_TRUE(GameData::revived);
    // The old canvas stays alive after the revive, so the pointer may still be used here and
    // compared with the second loss's canvas below.
    EXPECT_TRUE(lose->gameObject() != nullptr && !lose->gameObject()->activeSelf())
        << "deactivated, not destroyed";
    EXPECT_TRUE(game::GameCanvas::Instance->retryButton->activeSelf());
    EXPECT_TRUE(game::InputManager::Instance->enabled()) << "play goes on";

    // A second loss in the level skips the offer.
    game::GameManager::Instance->Lose(GameState::LoseIntersect);
    Seconds(0.3f);
    game::LoseCanvas* second = Screens().loseCanvas.get();
    ASSERT_NE(second, lose);
    // The revived flag set by the first offer rules out another one in the same level, even though
    // the reason for losing is different.
    EXPECT_FALSE(second->reviveCountdown->gameObject()->activeInHierarchy());
    EXPECT_EQ(second->descriptionLabel->text, "YOU GOT HIT BY FISH.");
}

TEST_F(ScreenFlowTest, LoseLetTheCountdownRunOutAndRetry) {
    struct Case {
        int level;
        int adverts;  // the no path's and the after-countdown step's
    };
    // Level 2 shows no adverts on this path, while level 5 shows two.
    for (const Case c : {Case{2, 0}, Case{5, 2}}) {
        SCOPED_TRACE(c.level);
        StartLevel(c.level);
        const int before = sdk->interstitialsRequested;
        game::GameManager::Instance->Lose(GameState::LoseFishOutOfBorder);
        Seconds(0.3f);
        game::LoseCanvas* lose = Screens().loseCanvas.get();
        EXPECT_EQ(lose->descriptionLabel->text, "FISH IS OUTSIDE THE POOL.");
        EXPECT_FLOAT_EQ(lose->retryButton->alpha, 0.0f);
        // The offer comes after 0.25 s and counts for 4 s, so it ends at about 4.25 s. This wait
        // reaches 3.8 s, still inside it, and the next reaches 4.4 s, just past it.
        Seconds(3.5f);
        EXPECT_TRUE(lose->reviveCountdown->gameObject()->activeSelf()) << "still counting";
        Seconds(0.6f);
        EXPECT_FALSE(lose->reviveCountdown->gameObject()->activeSelf()) << "4 s: as a no";
        EXPECT_EQ(sdk->interstitialsRequested - before, c.adverts);
        EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f) << "this path keeps time running";
        // The retry button starts invisible and becomes usable only some time after the offer has
        // closed, so a tap straight away would be too early.
        Seconds(0.6f);
        EXPECT_TRUE(lose->retryButton->interactable);
        Tap(ButtonIn(lose->retryButton->gameObject()));
        Seconds(0.8f);
        EXPECT_EQ(GameData::level, c.level) << "a loss plays the same level again";
        EXPECT_EQ(GameData::state, GameState::Playing);
    }
}

TEST_F(ScreenFlowTest, TheBookedScoreAddsUpAndOnlyABetterScoreIsANewBest) {
    struct Case {
        int best, score;
        bool newBest;
        int bestAfter;
    };
    // An equal score is not a new best: 100 against 100 leaves both the flag and the best
    // untouched.
    const Case cases[] = {{100, 150, true, 150}, {100, 100, false, 100}, {200, 150, false, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        StartLevel(2);
        GameData::scoreBest(c.best);
        GameData::totalScore(1000);
        GameData::score = c.score;
        GameData::scoreInLevel = 40;
        // Starts the flag at the opposite of the expected value, so the check passes only if the
        // booking really writes it, false included.
        GameData::isNewBest = !c.newBest;
        game::GameManager::Instance->Lose(GameState::LoseByMoves);
        Frames(1);
        // Called directly to book the score without waiting for the countdown. The total grows by
        // scoreInLevel, 1000 + 40, whereas the best is compared with score.
        Screens().loseCanvas->AfterFS();
        EXPECT_EQ(GameData::totalScore(), 1040);
        EXPECT_EQ(GameData::isNewBest, c.newBest);
        EXPECT_EQ(GameData::scoreBest(), c.bestAfter);
    }
}

TEST_F(ScreenFlowTest, LoseTextsFollowTheStateAndTheSaveFishSwitch) {
    struct Case {
        GameState state;
        bool saveFish;
        const char* text;
    };
    // The switch changes the text for a fish outside the pool; running out of moves reads the same
    // with it on or off.
    const Case cases[] = {
        {GameState::LoseIntersect, false, "YOU GOT HIT BY FISH."},
        {GameState::LoseFishOutOfBorder, true, "KEEP FISHES IN WATER, SAVE THE HUMANS."},
        {GameState::LoseFishOutOfBorder, false, "FISH IS OUTSIDE THE POOL."},
        {GameState::LoseByMoves, false, "OUT OF MOVES."},
        {GameState::LoseByMoves, true, "OUT OF MOVES."},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(game::LoseCanvas::ReasonText(static_cast<int>(c.state), c.saveFish), c.text);
    // A null result means there is no text to set, so it is compared as a pointer and not as a
    // string.
    EXPECT_EQ(game::LoseCanvas::ReasonText(static_cast<int>(GameState::Win), false), nullptr)
        << "any other state keeps the laid-out text";
}

}  // namespace
}  // namespace ui_test
