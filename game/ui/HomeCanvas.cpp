/*
 * Runs the home screen: Start lays it out for the current level and the save-fish switch, Show and
 * Hide fade one canvas group, and the shop, settings and leaderboard taps go on to UIManager
 * unless it is reloading. The swiping hand is an endless tween with the hand as its target; Show
 * starts it once the fade in ends, and Hide stops it. The extra balls are given before their
 * video: OnClickAddxBallsRV spawns them and blocks input, then OnExtraBallsVideo unblocks it and
 * keeps the balls or takes them back.
 */
#include "game/ui/HomeCanvas.h"

#include <fmt/format.h>

#include "game/core/GameData.h"
#include "game/core/RemoteConfigLoader.h"
#include "game/flow/GameManager.h"
#include "game/level/LevelCreator.h"
#include "game/ui/AddxBallsButtonRV.h"
#include "game/ui/Feedback.h"
#include "game/ui/UIManager.h"
#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Haptics.h"
#include "platform/services/PublisherSdk.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace game {
namespace {

constexpr float FADE_SECONDS = 0.25f;
constexpr float GESTURE_SECONDS = 3.0f;
constexpr float VIDEO_DELAY_SECONDS = 0.5f;

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (platform::GameObject* go = object.get())
        go->SetActive(active);
}

bool SaveFishMode() {
    return RemoteConfigLoader::ABTestConfig.SaveNiceFishGameplayEnabled;
}

// Null without a game manager or while its creator is not set, so callers test the result.
LevelCreator* Creator() {
    GameManager* manager = GameManager::Instance.get();
    return manager ? manager->levelCreator.get() : nullptr;
}

}  // namespace

void HomeCanvas::Start() {
    const auto& config = RemoteConfigLoader::ABTestConfig;
    // Read before any swipe moves the hand, because StartGesture puts the hand back to this x each
    // time.
    if (platform::RectTransform* hand = gesture.get())
        _gestureStartX = hand->anchoredPosition().x;
    platform::GameObject* extraBalls =
        addxBallsButtonRV ? addxBallsButtonRV->gameObject() : nullptr;
    if (GameData::level == 1) {
        SetActive(shopButton, false);
        SetActive(leaderboardButton, false);
        SetActive(line, false);
        if (extraBalls)
            extraBalls->SetActive(false);
        // StartGesture refuses an inactive hand, so this also keeps Show from starting the swipe
        // on level 1.
        if (gesture)
            gesture->gameObject()->SetActive(false);
        SetActive(tutorialBarTop, true);
        SetActive(tutorialBarDown, false);
        SetActive(tutorialBarSaveFishDown, false);
        if (SaveFishMode())
            ShowTutorialSaveFish();
    } else {
        if (extraBalls)
            extraBalls->SetActive(config.RVAtStartBonusMultiplierEnabled);
        SetActive(tutorialBarTop, false);
        SetActive(tutorialBarDown, !SaveFishMode());
        SetActive(tutorialBarSaveFishDown, SaveFishMode());
        StartGesture();
    }
    if (SaveFishMode())
        SetActive(shopButton, false);
    // Set without the change event, which would otherwise act as if the player had flipped the
    // switch.
    if (platform::Toggle* toggle = vibrationToggle.get())
        toggle->SetIsOnWithoutNotify(GameData::vibration());
    SetActive(vibrationOffIcon, !GameData::vibration());
    if (platform::Text* label = levelLabel.get())
        label->text = fmt::format("Level  {}", GameData::level);
    platform::PublisherSdk::Instance().ShowBanner();
}

// The fades hold the canvas group as a plain pointer, so their tween must not outlive it, and the
// swipe would loop for ever.
void HomeCanvas::OnDestroy() {
    StopGesture();
    if (platform::CanvasGroup* group = canvasGroup.get())
        platform::Tween::Kill(group);
}

void HomeCanvas::StartGesture() {
    platform::RectTransform* hand = gesture.get();
    if (!hand || !hand->gameObject()->activeSelf())
        return;
    // Two loops on one hand would both write its x, so the old one goes first.
    StopGesture();
    // A killed swipe leaves the hand part-way, so the laid-out x is restored and y is kept. Laid
    // out at 20, for example, the hand covers 300 units in 3 s, jumps back to 20 and repeats.
    hand->SetAnchoredPosition({_gestureStartX, hand->anchoredPosition().y});
    const platform::Ref<platform::RectTransform> ref(hand);
    platform::Tween::To([ref] { return ref ? ref->anchoredPosition().x : 0.0f; },
                        [ref](float x) {
                            if (ref)
                                ref->SetAnchoredPosition({x, ref->anchoredPosition().y});
                        },
                        GESTURE_TO_X, GESTURE_SECONDS)
        .SetEase(platform::Ease::Linear)
        .SetLoops(-1, platform::LoopType::Restart)
        .SetTarget(hand);
}

void HomeCanvas::StopGesture() {
    if (platform::RectTransform* hand = gesture.get())
        platform::Tween::Kill(hand);
}

void HomeCanvas::Show() {
    gameObject()->SetActive(true);
    platform::CanvasGroup* group = canvasGroup.get();
    if (!group)
        return;
    // Ends a fade out still under way, which would pull alpha the other way and then deactivate
    // the screen just shown.
    platform::Tween::Kill(group);
    group->blocksRaycasts = true;
    const platform::Ref<HomeCanvas> self(this);
    // The fade starts from the current alpha: interrupted at 0.4, it goes from 0.4 to 1 without a
    // jump.
    platform::Tween::To([group] { return group->alpha; }, [group](float a) { group->alpha = a; },
                        1.0f, FADE_SECONDS)
        .SetTarget(group)
        .OnComplete([self] {
            if (self)
                self->StartGesture();
        });
}

void HomeCanvas::Hide() {
    platform::CanvasGroup* group = canvasGroup.get();
    // With nothing to fade, the end state of the fade is reached at once.
    if (!group) {
        StopGesture();
        gameObject()->SetActive(false);
        return;
    }
    platform::Tween::Kill(group);
    // Fading, it takes no more taps.
    group->blocksRaycasts = false;
    const platform::Ref<HomeCanvas> self(this);
    platform::Tween::To([group] { return group->alpha; }, [group](float a) { group->alpha = a; },
                        0.0f, FADE_SECONDS)
        .SetTarget(group)
        .OnComplete([self] {
            if (!self)
                return;
            self->StopGesture();
            self->gameObject()->SetActive(false);
        });
}

void HomeCanvas::StartPlaying() {
    // The hint is ended below even when there is no game manager.
    if (GameManager* manager = GameManager::Instance.get())
        manager->StartPlaying();
    OnPlayStarted();
}

void HomeCanvas::OnPlayStarted() {
    // The same condition under which Start showed the hint.
    if (SaveFishMode() && GameData::level == 1)
        HideTutorialSaveFish();
}

void HomeCanvas::ShowTutorialSaveFish() {
    platform::RectTransform* bar = tutorialSaveFishBar.get();
    if (!bar)
        return;
    bar->gameObject()->SetActive(true);
    platform::Tween::Kill(bar);
}

void HomeCanvas::HideTutorialSaveFish() {
    if (platform::RectTransform* bar = tutorialSaveFishBar.get())
        platform::Tween::Kill(bar);
}

void HomeCanvas::OnClickShop() {
    if (UIManager::IsReloading())
        return;
    PlayClick();
    UIManager::ShowShop();
}

void HomeCanvas::OnClickSettings() {
    if (UIManager::IsReloading())
        return;
    PlayClick();
    UIManager::ShowSettings();
}

void HomeCanvas::OnClickLeaderboards() {
    if (UIManager::IsReloading())
        return;
    PlayClick();
    if (platform::Transform* marker = badge.get()) {
        platform::Tween::Kill(marker);
        marker->gameObject()->SetActive(false);
    }
    UIManager::ShowLeaderboard();
}

void HomeCanvas::OnVibrationChange(bool isOn) {
    GameData::vibration(isOn);
    SetActive(vibrationOffIcon, !isOn);
    platform::Haptics::Medium();
}

void HomeCanvas::OnClickAddxBallsRV() {
    if (_videoPending || UIManager::IsReloading())
        return;
    PlayClick();
    // Checked before anything changes, so when no video is available the button keeps running, no
    // balls appear and the player can tap again.
    if (!UIManager::VideoAvailableOrError())
        return;
    _videoPending = true;
    if (AddxBallsButtonRV* button = addxBallsButtonRV.get())
        button->Stop();
    // Input stays off through the delay and the video; OnExtraBallsVideo turns it back on.
    UIManager::SetInputEnabled(false);
    if (LevelCreator* creator = Creator())
        creator->SpawnxBallsRV();
    const platform::Ref<HomeCanvas> self(this);
    platform::Tween::DelayedCall(VIDEO_DELAY_SECONDS, [self] {
        // Asked for even when the home screen went meanwhile: the balls were given and the
        // result must take them back or keep them.
        platform::PublisherSdk::Instance().ShowRewardedVideo("", [self](bool earned) {
            if (self)
                self->OnExtraBallsVideo(earned);
            else if (!earned)
                if (LevelCreator* creator = Creator())
                    creator->RemoveBallsRV();
        });
    });
}

// Settles the offer. Earned, the balls stay and the button goes; not earned, the balls spawned at
// the tap are removed and the button stays, open to another tap because the pending flag is
// cleared first.
void HomeCanvas::OnExtraBallsVideo(bool earned) {
    _videoPending = false;
    // The time scale is the time holds' alone: an advert that stopped time releases its own.
    UIManager::SetInputEnabled(true);
    if (earned) {
        if (addxBallsButtonRV)
            addxBallsButtonRV->gameObject()->SetActive(false);
    } else if (LevelCreator* creator = Creator()) {
        creator->RemoveBallsRV();
    }
}

}  // namespace game
