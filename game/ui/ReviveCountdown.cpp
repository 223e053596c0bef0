/*
 * Runs a timed offer that can be settled only once per Show. Show stores the callback and
 * activates the object, OnEnable starts the ring's tween, and the tween's end calls ReviveNo just
 * as the no button does. Revive and ReviveNo must both get true from Close before they act, so
 * whichever comes first decides and the other does nothing. A declined offer or a failed video
 * leads to RunCallback; a granted revive goes to GameManager instead.
 */
#include "game/ui/ReviveCountdown.h"

#include "game/core/GameData.h"
#include "game/flow/GameManager.h"
#include "game/ui/Feedback.h"
#include "game/ui/UIManager.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Haptics.h"
#include "platform/services/PublisherSdk.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

constexpr float BOB_HEIGHT = 50.0f;
constexpr float BOB_SECONDS = 0.5f;
constexpr int ADVERT_LEVEL = 3;

}  // namespace

void ReviveCountdown::Show(std::function<void()> callbackDelegate) {
    callback = std::move(callbackDelegate);
    // Reset before the object is activated, because the countdown starts in OnEnable and its end
    // needs Close to succeed again.
    _closed = false;
    gameObject()->SetActive(true);
    if (GameData::moves == 0)
        if (platform::Text* label = reviveLabel.get())
            label->text = "NEED MORE MOVES?";
    if (platform::Text* label = reviveLabel.get())
        platform::TweenLocalMoveBy(label->transform(), {0.0f, BOB_HEIGHT, 0.0f}, BOB_SECONDS)
            .SetLoops(-1, platform::LoopType::Yoyo);
}

void ReviveCountdown::OnEnable() {
    platform::Image* ring = radial.get();
    if (!ring)
        return;
    ring->SetFillAmount(1.0f);
    toReviveTween =
        platform::Tween::To([ring] { return ring->fillAmount(); },
                            [ring](float v) { ring->SetFillAmount(v); }, 0.0f, COUNTDOWN_SECONDS)
            .SetEase(platform::Ease::Linear)
            .SetTarget(ring)
            .OnComplete([self = platform::Ref<ReviveCountdown>(this)] {
                if (self)
                    self->ReviveNo();
            });
}

// Killing the tween keeps the ring from running on to ReviveNo after a button has already decided.
bool ReviveCountdown::Close() {
    if (_closed)
        return false;
    _closed = true;
    toReviveTween.Kill();
    gameObject()->SetActive(false);
    return true;
}

// Calling an empty std::function throws, hence the test.
void ReviveCountdown::RunCallback() {
    if (callback)
        callback();
}

void ReviveCountdown::Revive() {
    // The reload test comes first, so a press during a reload returns without closing the offer.
    if (UIManager::IsReloading() || !Close())
        return;
    PlayClick();
    platform::PublisherSdk& sdk = platform::PublisherSdk::Instance();
    if (!sdk.IsRewardedVideoAvailable()) {
        UIManager::ShowError();
        RunCallback();
        return;
    }
    sdk.ShowRewardedVideo("", [self = platform::Ref<ReviveCountdown>(this)](bool success) {
        ReviveCountdown* offer = self.get();
        if (!offer)
            return;
        if (!success) {
            offer->RunCallback();
            return;
        }
        if (GameManager* manager = GameManager::Instance.get())
            manager->Revive();
        // The lose screen is gone by now: the effect plays over the game.
        if (offer->particles_prefab)
            if (UIManager* manager = UIManager::Instance.get())
                platform::Instantiate(offer->particles_prefab, manager->transform());
    });
}

void ReviveCountdown::OnClickNo() {
    if (_closed)
        return;
    platform::Haptics::Medium();
    ReviveNo();
}

void ReviveCountdown::ReviveNo() {
    if (!Close())
        return;
    PlayWhoosh();
    platform::Haptics::Medium();
    // Levels below 3 go straight to the callback; from level 3 on it waits for the interstitial to
    // report back.
    if (GameData::level < ADVERT_LEVEL) {
        RunCallback();
        return;
    }
    platform::PublisherSdk::Instance().ShowInterstitial(
        [self = platform::Ref<ReviveCountdown>(this)] {
            if (self)
                self->RunCallback();
        });
}

}  // namespace game
