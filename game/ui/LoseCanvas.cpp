/*
 * Runs the lose screen from the reason of the loss to the retry. Show hides the retry button and
 * starts ShowRetryButton, which either offers a revive or goes on to AfterCountdown; an offer that
 * runs out leads there too. AfterCountdown shows an interstitial when the level calls for one,
 * then AfterFS books the score and reveals the button. The two flags keep the booking and the
 * reload from happening twice.
 */
#include "game/ui/LoseCanvas.h"

#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/RemoteConfigLoader.h"
#include "game/ui/Feedback.h"
#include "game/ui/ReviveCountdown.h"
#include "game/ui/UIManager.h"
#include "platform/scene/GameObject.h"
#include "platform/services/PublisherSdk.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

constexpr float LOSE_VOLUME = 0.15f;
constexpr float OFFER_DELAY = 0.25f;
constexpr int ADVERT_LEVEL = 3;
constexpr float RETRY_FADE_SECONDS = 0.25f;
constexpr float RETRY_POP_SECONDS = 0.5f;
constexpr float RETRY_OVERSHOOT = 2.0f;

}  // namespace

const char* LoseCanvas::ReasonText(int state, bool saveFishRules) {
    switch (static_cast<GameState>(state)) {
        case GameState::LoseIntersect:
            return "YOU GOT HIT BY FISH.";
        case GameState::LoseFishOutOfBorder:
            return saveFishRules ? "KEEP FISHES IN WATER, SAVE THE HUMANS."
                                 : "FISH IS OUTSIDE THE POOL.";
        case GameState::LoseByMoves:
            return "OUT OF MOVES.";
        // Show then leaves the label's text alone.
        default:
            return nullptr;
    }
}

void LoseCanvas::Show() {
    gameObject()->SetActive(true);
    if (platform::CanvasGroup* retry = retryButton.get()) {
        retry->interactable = false;
        // Hidden, it lets touches through to the revive offer laid out under it.
        retry->blocksRaycasts = false;
        retry->alpha = 0.0f;
    }
    if (platform::Text* label = descriptionLabel.get())
        if (const char* reason =
                ReasonText(static_cast<int>(GameData::state),
                           RemoteConfigLoader::ABTestConfig.SaveNiceFishGameplayEnabled))
            label->text = reason;
    if (SoundManager* sound = SoundManager::Instance())
        SoundManager::PlayOneShot(sound->gameLose, LOSE_VOLUME);
    StartCoroutine(ShowRetryButton());
}

void LoseCanvas::Hide() {
    gameObject()->SetActive(false);
}

platform::Routine LoseCanvas::ShowRetryButton() {
    co_await platform::WaitForSeconds{OFFER_DELAY};
    ReviveCountdown* offer = reviveCountdown.get();
    // The video is asked for last, only when the level has not been revived and there is a
    // countdown to show. Otherwise the player goes straight on to the retry button.
    if (GameData::revived || !offer ||
        !platform::PublisherSdk::Instance().IsRewardedVideoAvailable()) {
        AfterCountdown();
        co_return;
    }
    offer->Show([self = platform::Ref<LoseCanvas>(this)] {
        if (self)
            self->AfterCountdown();
    });
}

void LoseCanvas::AfterCountdown() {
    // The flag is set before the advert starts, so a second call while it is showing neither opens
    // another nor books the score again.
    if (_afterCountdown)
        return;
    _afterCountdown = true;
    // Level 2 goes straight to AfterFS; level 3 is the first to wait for the interstitial's
    // callback.
    if (GameData::level < ADVERT_LEVEL) {
        AfterFS();
        return;
    }
    platform::PublisherSdk::Instance().ShowInterstitial([self = platform::Ref<LoseCanvas>(this)] {
        if (self)
            self->AfterFS();
    });
}

// Adds to the total on each call and has no guard of its own, so it relies on AfterCountdown to
// run it once. The booking comes before the button check and happens even without a button.
void LoseCanvas::AfterFS() {
    GameData::totalScore(GameData::totalScore() + GameData::scoreInLevel);
    // A score equal to the best is not a new best: 500 against 500 clears the flag.
    if (GameData::scoreBest() < GameData::score) {
        GameData::scoreBest(GameData::score);
        GameData::isNewBest = true;
    } else {
        GameData::isNewBest = false;
    }
    platform::CanvasGroup* retry = retryButton.get();
    if (!retry)
        return;
    // Undoes what Show switched off. The button takes taps at once, while it is still fading and
    // popping in.
    retry->interactable = true;
    retry->blocksRaycasts = true;
    platform::Tween::To([retry] { return retry->alpha; }, [retry](float a) { retry->alpha = a; },
                        1.0f, RETRY_FADE_SECONDS)
        .SetTarget(retry);
    platform::TweenScale(retry->transform(), 1.0f, RETRY_POP_SECONDS)
        .From(0.0f)
        .SetEase(platform::Ease::OutBack, RETRY_OVERSHOOT);
}

void LoseCanvas::OnClickRetry() {
    if (_retried || UIManager::IsReloading())
        return;
    _retried = true;
    PlayClick();
    UIManager::ReloadScene();
}

}  // namespace game
