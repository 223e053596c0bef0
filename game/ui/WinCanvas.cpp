/*
 * Runs the end of a won level, from the title to the payout and the way onward. Show starts a
 * coroutine that waits for the cup, books the score and, on later levels, shows an interstitial
 * before the buttons come in. A tap on either button pays diamonds and ends in GoOn, which reloads
 * the scene or opens the fish popup. `_acting` is shared by both buttons, so one payout excludes
 * the other. Each advert takes a time hold first, and its callback gives it back even when the
 * screen has been destroyed meanwhile.
 */
#include "game/ui/WinCanvas.h"

#include <fmt/format.h>

#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/RemoteConfigLoader.h"
#include "game/core/TimeHolds.h"
#include "game/ui/Feedback.h"
#include "game/ui/FishPopup.h"
#include "game/ui/GameCanvas.h"
#include "game/ui/LeaderboardPopup.h"
#include "game/ui/MultiplierIndicator.h"
#include "game/ui/UIManager.h"
#include "platform/base/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/services/PublisherSdk.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

constexpr float TITLE_DELAY = 0.1f;
constexpr float TITLE_FADE_SECONDS = 0.25f;
constexpr float TITLE_POP_SECONDS = 0.5f;
constexpr float TITLE_OVERSHOOT = 2.0f;
constexpr float TITLE_OUT_SECONDS = 0.2f;
constexpr float TITLE_OUT_DELAY_MOVES = 3.0f;
constexpr float TITLE_OUT_DELAY = 5.0f;
constexpr float FIRST_WAIT = 1.0f;
constexpr float CUP_IDLE_SECONDS = 0.25f;
/// The interstitial before the buttons comes when the next level is above this one.
constexpr int ADVERT_AFTER_LEVEL = 3;
/// Winning level 1 leads to the fish popup: the next level is then 2.
constexpr int FISH_POPUP_LEVEL = 2;
constexpr float BUTTON_DELAY = 2.0f;
constexpr float BUTTON_FADE_SECONDS = 0.25f;
constexpr float BUTTON_POP_SECONDS = 0.5f;
constexpr float BUTTON_OVERSHOOT = 2.0f;

// The group is used without a test, so callers must pass one that exists.
platform::Tween Fade(platform::CanvasGroup* group, float to, float seconds) {
    return platform::Tween::To([group] { return group->alpha; },
                               [group](float a) { group->alpha = a; }, to, seconds)
        .SetTarget(group);
}

// The scale starts from 0, but the fade starts from whatever alpha the button has, as no start
// value is set for it. OutBack runs past full size and then settles at 1.
void BringIn(platform::CanvasGroup* button) {
    if (!button)
        return;
    Fade(button, 1.0f, BUTTON_FADE_SECONDS).SetDelay(BUTTON_DELAY);
    platform::TweenScale(button->transform(), 1.0f, BUTTON_POP_SECONDS)
        .From(0.0f)
        .SetEase(platform::Ease::OutBack, BUTTON_OVERSHOOT)
        .SetDelay(BUTTON_DELAY);
}

void HidePopup(LeaderboardPopup* popup) {
    if (popup)
        popup->Hide();
}

void HideButton(platform::CanvasGroup* button) {
    if (button)
        button->gameObject()->SetActive(false);
}

}  // namespace

void WinCanvas::Awake() {
    Instance = this;
}

void WinCanvas::OnDestroy() {
    if (Instance == this)
        Instance.reset();
}

void WinCanvas::Show() {
    // The flag is not cleared in this code, so Show works once per instance. A second run would
    // start another coroutine and book the score again.
    if (isActive)
        return;
    isActive = true;
    gameObject()->SetActive(true);
    if (SoundManager* sound = SoundManager::Instance())
        SoundManager::PlayOneShot(sound->gameWin);

    platform::CanvasGroup* title = GameData::isMoveBased ? levelTitle.get() : levelTitleNEW.get();
    if (platform::CanvasGroup* other =
            GameData::isMoveBased ? levelTitleNEW.get() : levelTitle.get())
        other->gameObject()->SetActive(false);
    if (title) {
        title->gameObject()->SetActive(true);
        Fade(title, 1.0f, TITLE_FADE_SECONDS).SetDelay(TITLE_DELAY);
        platform::TweenScale(title->transform(), 1.0f, TITLE_POP_SECONDS)
            .From(0.0f)
            .SetEase(platform::Ease::OutBack, TITLE_OVERSHOOT)
            .SetDelay(TITLE_DELAY);
        // Both fades are queued now and differ by their delays: the first ends at 0.1 + 0.25 =
        // 0.35 s, well before this one begins at 3 or 5 s.
        Fade(title, 0.0f, TITLE_OUT_SECONDS)
            .SetDelay(GameData::isMoveBased ? TITLE_OUT_DELAY_MOVES : TITLE_OUT_DELAY);
    }
    if (GameData::isMoveBased)
        GameCanvas::AnimateBonusMoves();
    UpdateLabel();
    // The buttons stay dead until ShowNextLevelAfterFS, so nothing can be paid before the score is
    // booked and the interstitial is over.
    SetButtonsInteractable(false);
    StartCoroutine(ShowNextButton());
}

void WinCanvas::Hide() {
    // Stopping the coroutine keeps a screen hidden during its wait from booking the score or
    // asking for an interstitial.
    StopAllCoroutines();
    platform::Destroy(gameObject());
}

void WinCanvas::UpdateLabel() {
    WinCanvas* screen = Instance.get();
    if (platform::Text* text = screen ? screen->label.get() : nullptr)
        text->text = fmt::format("GET  {}", GameData::DiamondsEarnedInLevel());
}

// Returns true when the cup is not active, the reverse of what the name suggests. The wait in
// ShowNextButton depends on this sense.
bool WinCanvas::CheckIfCupIsActive() const {
    return !GameData::isCupActive;
}

platform::Routine WinCanvas::ShowNextButton() {
    co_await platform::WaitForSeconds{FIRST_WAIT};
    // The cup must be idle at both ends of a quarter-second pause. If it has become active again
    // by then, the wait starts over.
    do {
        co_await platform::WaitUntil{[this] { return CheckIfCupIsActive(); }};
        co_await platform::WaitForSeconds{CUP_IDLE_SECONDS};
    } while (!CheckIfCupIsActive());

    // Booked before any advert, so the totals do not depend on how the advert or the buttons turn
    // out.
    GameData::totalScore(GameData::totalScore() + GameData::scoreInLevel);
    // Equalling the best score does not count as a new best.
    if (GameData::scoreBest() < GameData::score) {
        GameData::scoreBest(GameData::score);
        GameData::isNewBest = true;
    } else {
        GameData::isNewBest = false;
    }
    // Shows only the multiplied share: a bonus of 3 on 10 diamonds gives "+30". Diamonds picked up
    // are added at payout and are not part of this figure.
    if (platform::Text* gems = multiGemRVLabel.get())
        gems->text = fmt::format(
            "+{}", platform::Mathf::RoundToInt(GameData::bonus *
                                               static_cast<float>(GameData::diamondsInLevel)));
    // Level 3 goes straight to the buttons; level 4 is the first with an interstitial.
    if (GameData::level > ADVERT_AFTER_LEVEL) {
        TimeHolds::Take(TimeHold::WinAdvert);
        // The callback may come after the screen is destroyed, so it holds a reference it can
        // test. Without a screen it still gives the hold back, as nothing else would.
        platform::PublisherSdk::Instance().ShowInterstitial(
            [self = platform::Ref<WinCanvas>(this)] {
                if (self)
                    self->AfterInterstitial();
                else
                    TimeHolds::Release(TimeHold::WinAdvert);
            });
    } else {
        ShowNextLevelAfterFS();
    }
}

void WinCanvas::AfterInterstitial() {
    TimeHolds::Release(TimeHold::WinAdvert);
    ShowNextLevelAfterFS();
}

void WinCanvas::ShowNextLevelAfterFS() {
    SetButtonsInteractable(true);
    BringIn(nextButton.get());
    // The remote setting picks one of two layouts; only that layout's leaderboard popup and video
    // button are shown, while the next button serves both.
    const bool tapTiming = RemoteConfigLoader::ABTestConfig.EndLevelRVTapTimingEnabled;
    if (LeaderboardPopup* popup = tapTiming ? leaderboardPopupNEW.get() : leaderboardPopup.get())
        popup->Show();
    if (platform::CanvasGroup* video = tapTiming ? nextButtonRVNEW.get() : nextButtonRV.get()) {
        video->gameObject()->SetActive(true);
        BringIn(video);
    }
    GameCanvas::HideScore();
}

void WinCanvas::SetButtonsInteractable(bool interactable) {
    for (platform::CanvasGroup* button :
         {nextButton.get(), nextButtonRV.get(), nextButtonRVNEW.get()})
        if (button)
            button->interactable = interactable;
}

void WinCanvas::OnClickNext() {
    if (_acting || UIManager::IsReloading())
        return;
    // Set before paying, so a further tap while the scene fades out cannot pay twice.
    _acting = true;
    PlayClick();
    GameData::diamonds(GameData::diamonds() + GameData::DiamondsEarnedInLevel());
    GoOn();
}

void WinCanvas::OnClickNextRV() {
    if (_acting || UIManager::IsReloading())
        return;
    PlayClick();
    platform::PublisherSdk& sdk = platform::PublisherSdk::Instance();
    // Checked before `_acting` is set: with no video the error popup opens and both buttons remain
    // usable.
    if (!UIManager::VideoAvailableOrError())
        return;
    _acting = true;
    if (MultiplierIndicator* arrow = multiplierIndicator.get())
        arrow->Stop();
    TimeHolds::Take(TimeHold::WinVideo);
    sdk.ShowRewardedVideo("", [self = platform::Ref<WinCanvas>(this)](bool success) {
        // Released ahead of the early returns, so neither a destroyed screen nor a failed video
        // leaves the hold in place.
        TimeHolds::Release(TimeHold::WinVideo);
        WinCanvas* screen = self.get();
        if (!screen)
            return;
        // Nothing is paid for a failed video, and clearing the flag lets the player try again or
        // take the plain button.
        if (!success) {
            screen->_acting = false;
            return;
        }
        // The video multiplies the level's share; diamonds picked up in the pool come on top.
        GameData::diamonds(GameData::diamonds() +
                           platform::Mathf::RoundToInt(
                               GameData::bonus * static_cast<float>(GameData::diamondsInLevel)) +
                           GameData::diamondsPickedUp);
        screen->GoOn();
    });
}

void WinCanvas::GoOn() {
    // Only level 2 leads to the popup, and no reload is started here in that case. `_acting` stays
    // set, so late taps on this screen are ignored.
    if (GameData::level != FISH_POPUP_LEVEL) {
        UIManager::ReloadScene();
        return;
    }
    // Every button of both layouts goes: nothing behind the popup may pay a second time.
    SetButtonsInteractable(false);
    HidePopup(leaderboardPopup.get());
    HidePopup(leaderboardPopupNEW.get());
    HideButton(nextButton.get());
    HideButton(nextButtonRV.get());
    HideButton(nextButtonRVNEW.get());
    if (FishPopup* popup = fishPopup.get())
        popup->Show();
}

}  // namespace game
