/*
 * Runs the display of a level: score, moves, banners, tutorial bar and the retry button. Methods
 * called from the game reach the canvas through Instance and do nothing when there is none. The
 * numbers live in GameData, so callers change them first and then ask for a redraw. Fades and
 * colours are bound to the component and scales to its transform, which is why restarting an
 * animation often takes two kills. A retry runs from OnClickRetry, through an interstitial from
 * level 3 on, to the scene reload.
 */
#include "game/ui/GameCanvas.h"

#include <fmt/format.h>

#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/RemoteConfigLoader.h"
#include "game/core/StringExtension.h"
#include "game/core/TimeHolds.h"
#include "game/ui/Feedback.h"
#include "game/ui/ProgresBar.h"
#include "game/ui/StarBar.h"
#include "game/ui/UIManager.h"
#include "platform/base/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/services/PublisherSdk.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

/// Below the pool, where the cup waits: the stars and score of a move-based level sit there.
constexpr glm::vec3 SCORE_WORLD_POINT{0.0f, -28.0f, 0.0f};
constexpr int BONUS_LEVEL_EVERY = 5;
constexpr float BANNER_FADE_SECONDS = 0.2f;
constexpr float BANNER_POP_SECONDS = 0.5f;
constexpr float BANNER_OVERSHOOT = 2.0f;
// Counted from the start of the banner, not from the end of its fade in: it is opaque from 0.2 s
// to 2.5 s and gone at 2.7 s.
constexpr float BANNER_HOLD_SECONDS = 2.5f;
constexpr float TUTORIAL_PULSE = 1.25f;
constexpr float TUTORIAL_PULSE_SECONDS = 0.25f;
constexpr float TUTORIAL_FADE_SECONDS = 1.0f;
constexpr float TUTORIAL_HIDE_DELAY = 1.0f;
constexpr float MOVES_PULSE = 1.25f;
constexpr float MOVES_PULSE_SECONDS = 0.25f;
constexpr platform::Color MOVES_WARNING_COLOR = platform::Color::Hex(0xff5a5f);
constexpr float ONE_MOVE_POP_SECONDS = 0.35f;
constexpr float ONE_MOVE_SHOW_SECONDS = 1.5f;
constexpr float ONE_MOVE_FADE_SECONDS = 0.4f;
constexpr float SCORE_HOLDER_SECONDS = 0.2f;
constexpr float PUNCH_SECONDS = 0.2f;
constexpr float PUNCH_WITH_STARS = 2.0f;
constexpr float PUNCH_WITHOUT_STARS = 1.5f;
constexpr platform::Color PUNCH_COLOR{0.0f, 1.0f, 0.0f, 1.0f};
constexpr float BONUS_MOVES_DELAY = 0.25f;
constexpr float BONUS_MOVES_SECONDS = 1.0f;
constexpr float BONUS_SHARE = 0.1f;
constexpr float BONUS_TEXT_RISE = 50.0f;
constexpr float HIDE_SCORE_SECONDS = 0.1f;
constexpr float HIDE_SCORE_DELAY_TAP_TIMING = 0.52f;
constexpr float HIDE_SCORE_DELAY = 0.25f;
constexpr int RETRY_ADVERT_LEVEL = 3;

// The group must not be null. Being the target, it lets Kill(group) stop the fade while a scale on
// its transform runs on.
platform::Tween FadeGroup(platform::CanvasGroup* group, float to, float seconds) {
    return platform::Tween::To([group] { return group->alpha; },
                               [group](float a) { group->alpha = a; }, to, seconds)
        .SetTarget(group);
}

std::string ScoreText(std::int32_t value) {
    return StringExtension::ToCurrency(value);
}

}  // namespace

void GameCanvas::Awake() {
    Instance = this;
}

void GameCanvas::OnDestroy() {
    // Another canvas may have registered itself in Awake before this one is destroyed; its
    // registration must survive.
    if (Instance == this)
        Instance.reset();
}

void GameCanvas::Start() {
    platform::Text* score = scoreLabel.get();
    // A move-based level shows its own scoreInLevel, while the other kind shows GameData::score.
    if (GameData::isMoveBased) {
        if (platform::Text* level = levelLabel.get())
            level->text = fmt::format("Level  {}", GameData::level);
        if (platform::Text* moves = movesLabel.get())
            moves->text = fmt::format("{}", GameData::moves);
        if (platform::RectTransform* group = starsScoreRect.get())
            if (const platform::Camera* camera = platform::Camera::main()) {
                const glm::vec3 v = camera->WorldToViewportPoint(SCORE_WORLD_POINT);
                // The viewport point serves as both anchors, which pins the group over that world
                // point at any resolution; the zero offset then puts it exactly there.
                group->SetAnchors({v.x, v.y}, {v.x, v.y});
                group->SetAnchoredPosition({0.0f, 0.0f});
            }
        if (score)
            score->text = ScoreText(GameData::scoreInLevel);
    } else if (score) {
        // A zero score carries the small caption "SCORE"; any other value stands alone.
        score->text = GameData::score == 0 ? "<size=40>SCORE</size> 0" : ScoreText(GameData::score);
    }
    // True on levels 5, 10, 15 and so on, if the remote configuration enables bonus levels.
    if (RemoteConfigLoader::ABTestConfig.BonusLevelEnabled &&
        GameData::level % BONUS_LEVEL_EVERY == 0)
        PlayBanner(levelBonusBanner.get());
}

void GameCanvas::PlayBanner(platform::CanvasGroup* banner) {
    if (!banner)
        return;
    banner->gameObject()->SetActive(true);
    platform::Tween::Kill(banner);
    platform::Tween::Kill(banner->transform());
    FadeGroup(banner, 1.0f, BANNER_FADE_SECONDS).From(0.0f);
    platform::TweenScale(banner->transform(), 1.0f, BANNER_POP_SECONDS)
        .From(0.0f)
        .SetEase(platform::Ease::OutBack, BANNER_OVERSHOOT);
    // Shares the alpha with the fade in above, but its delay starts it long after that one has
    // ended at 0.2 s.
    FadeGroup(banner, 0.0f, BANNER_FADE_SECONDS).SetDelay(BANNER_HOLD_SECONDS);
}

void GameCanvas::ShowTutorialBar() {
    GameCanvas* hud = Instance.get();
    platform::CanvasGroup* bar = hud ? hud->tutorialBar.get() : nullptr;
    if (!bar)
        return;
    bar->gameObject()->SetActive(true);
    platform::Tween::Kill(bar->transform());
    // Two yoyo loops make one pulse, up to 1.25 and back in 0.5 s.
    platform::TweenScale(bar->transform(), TUTORIAL_PULSE, TUTORIAL_PULSE_SECONDS)
        .SetLoops(2, platform::LoopType::Yoyo);
    // Also cancels a hide still waiting out its delay, which would otherwise fade the bar away
    // again.
    platform::Tween::Kill(bar);
    FadeGroup(bar, 1.0f, TUTORIAL_FADE_SECONDS);
}

void GameCanvas::HideTutorialBar() {
    GameCanvas* hud = Instance.get();
    platform::CanvasGroup* bar = hud ? hud->tutorialBar.get() : nullptr;
    if (!bar)
        return;
    platform::Tween::Kill(bar);
    // Without a From the fade begins at the current alpha, so a bar that is only half shown does
    // not jump. It is gone 2 s after the call.
    FadeGroup(bar, 0.0f, TUTORIAL_FADE_SECONDS).SetDelay(TUTORIAL_HIDE_DELAY);
}

void GameCanvas::UpdateMoves(bool withWarning) {
    GameCanvas* hud = Instance.get();
    platform::Text* label = hud ? hud->movesLabel.get() : nullptr;
    if (!label)
        return;
    label->text = fmt::format("{}", GameData::moves);
    // The bonus countdown passes false, so reaching 0 there does not set off the warning.
    if (!withWarning)
        return;
    if (GameData::moves == 0) {
        // Pulsing, not only red: the warning is told by motion as well as by colour.
        label->color = MOVES_WARNING_COLOR;
        platform::Tween::Kill(label->transform());
        platform::TweenScale(label->transform(), MOVES_PULSE, MOVES_PULSE_SECONDS)
            .SetLoops(-1, platform::LoopType::Yoyo);
    } else if (GameData::moves == 1) {
        if (platform::GameObject* warning = hud->oneMoveLeftText.get()) {
            warning->SetActive(true);
            platform::Transform* t = warning->transform();
            platform::Tween::Kill(t);
            platform::TweenScale(t, 1.0f, ONE_MOVE_POP_SECONDS)
                .From(0.0f)
                .SetEase(platform::Ease::OutBack);
            platform::Ref<platform::GameObject> self(warning);
            // Waits 0.35 + 1.5 = 1.85 s, so it does not fight the pop over the same scale. The
            // object is switched off at 2.25 s, unless it has been destroyed by then.
            platform::TweenScale(t, 0.0f, ONE_MOVE_FADE_SECONDS)
                .SetDelay(ONE_MOVE_POP_SECONDS + ONE_MOVE_SHOW_SECONDS)
                .OnComplete([self] {
                    if (self)
                        self->SetActive(false);
                });
        }
    }
}

void GameCanvas::HideScoreLabel() {
    GameCanvas* hud = Instance.get();
    // The flag makes repeated calls harmless: a second hide leaves the running tween alone.
    if (!hud || hud->isScoreHidden)
        return;
    hud->isScoreHidden = true;
    if (platform::Transform* holder = hud->scoreHolder.get()) {
        platform::Tween::Kill(holder);
        platform::TweenScale(holder, 0.0f, SCORE_HOLDER_SECONDS);
    }
}

void GameCanvas::ShowScoreLabel() {
    GameCanvas* hud = Instance.get();
    if (!hud || !hud->isScoreHidden)
        return;
    hud->isScoreHidden = false;
    if (platform::Transform* holder = hud->scoreHolder.get()) {
        // Stops a hide in progress, and the label grows back from whatever size it had reached.
        platform::Tween::Kill(holder);
        platform::TweenScale(holder, 1.0f, SCORE_HOLDER_SECONDS);
    }
}

void GameCanvas::UpdateLabel(bool multiplier) {
    GameCanvas* hud = Instance.get();
    if (!hud)
        return;
    if (platform::Text* label = hud->scoreLabel.get())
        label->text = ScoreText(GameData::isMoveBased ? GameData::scoreInLevel : GameData::score);
    // With an active star bar the bar itself shows the change, so only a multiplier punches the
    // label. Without one, every update punches it, from 1.5 instead of 2.
    if (StarBar* stars = hud->starBar.get(); stars && stars->isActiveAndEnabled()) {
        stars->UpdateBar();
        if (multiplier)
            hud->Punch(PUNCH_WITH_STARS);
        return;
    }
    hud->Punch(PUNCH_WITHOUT_STARS);
}

void GameCanvas::Punch(float from) {
    platform::Text* label = scoreLabel.get();
    if (!label)
        return;
    // Killing a punch midway leaves the scale and colour in between; From and the direct colour
    // assignment below reset both before the new tweens run.
    platform::Tween::Kill(label->transform());
    platform::TweenScale(label->transform(), 1.0f, PUNCH_SECONDS).From(from);
    platform::Tween::Kill(label);
    label->color = PUNCH_COLOR;
    platform::Tween::To([label] { return label->color; },
                        [label](platform::Color c) { label->color = c; }, platform::Color::White(),
                        PUNCH_SECONDS)
        .SetTarget(label);
}

void GameCanvas::ShowLevelPassed() {
    if (GameCanvas* hud = Instance.get())
        hud->PlayBanner(hud->levelTitle.get());
}

void GameCanvas::AnimateBonusMoves() {
    GameCanvas* hud = Instance.get();
    if (!hud)
        return;
    // The banner stays up for the whole countdown, including the 0.25 s delay, and goes when the
    // tween completes.
    if (platform::GameObject* banner = hud->movesBonusAnimation.get())
        banner->SetActive(true);
    const platform::Ref<GameCanvas> self(hud);
    platform::Tween::Virtual(static_cast<float>(GameData::moves), 0.0f, BONUS_MOVES_SECONDS,
                             [self](float value) {
                                 const int rounded = platform::Mathf::RoundToInt(value);
                                 // Most frames round to the number already stored and are skipped;
                                 // a bonus is paid only when it changes. With 3 moves left,
                                 // passing 2, 1 and 0 pays three times.
                                 if (!self || rounded == GameData::moves)
                                     return;
                                 GameData::moves = rounded;
                                 UpdateMoves(false);
                                 self->ShowMovesBonusText();
                             })
        .SetDelay(BONUS_MOVES_DELAY)
        .SetTarget(hud)
        .OnComplete([self] {
            if (self)
                if (platform::GameObject* banner = self->movesBonusAnimation.get())
                    banner->SetActive(false);
        });
}

void GameCanvas::ShowMovesBonusText() {
    // Each bonus is a tenth of the score so far, so they compound: 1000 becomes 1100, then 1210. A
    // score of 4 gains nothing, as 0.4 rounds to 0. The sum is stored before UpdateLabel, which
    // reads it.
    GameData::scoreInLevel +=
        platform::Mathf::RoundToInt(static_cast<float>(GameData::scoreInLevel) * BONUS_SHARE);
    UpdateLabel(true);
    platform::Text* label = scoreLabel.get();
    platform::Transform* holder = scoreHolder.get();
    if (!label || !holder || !movesBonusText_prefab)
        return;
    // Parented to the holder, so it scales along with it, then placed 50 above the label by world
    // position.
    if (platform::GameObject* text = platform::Instantiate(movesBonusText_prefab, holder))
        text->transform()->SetPosition(label->transform()->position() +
                                       glm::vec3{0.0f, BONUS_TEXT_RISE, 0.0f});
}

void GameCanvas::HideScore() {
    GameCanvas* hud = Instance.get();
    if (!hud)
        return;
    platform::Transform* outer = hud->scoreOuterHolder.get();
    if (RemoteConfigLoader::ABTestConfig.EndLevelRVTapTimingEnabled && outer)
        platform::TweenScale(outer, 0.0f, HIDE_SCORE_SECONDS).SetDelay(HIDE_SCORE_DELAY_TAP_TIMING);
    if (!GameData::isMoveBased)
        return;
    // Reached in move-based levels only; the bar starts shrinking after 0.25 s and is gone at 0.35
    // s.
    if (StarBar* stars = hud->starBar.get())
        platform::TweenScale(stars->transform(), 0.0f, HIDE_SCORE_SECONDS)
            .SetDelay(HIDE_SCORE_DELAY);
    if (outer)
        platform::TweenScale(outer, 0.0f, HIDE_SCORE_SECONDS).SetDelay(HIDE_SCORE_DELAY);
}

void GameCanvas::OnClickRetry() {
    // _retrying covers a second tap while the advert is up, and IsReloading covers a reload begun
    // elsewhere.
    if (_retrying || UIManager::IsReloading())
        return;
    _retrying = true;
    PlayClick();
    platform::PublisherSdk& sdk = platform::PublisherSdk::Instance();
    // Sent before the branch, so the loss is reported with or without an advert. The level is
    // padded to five digits: 7 becomes "00007".
    sdk.GameFinished(false, 1.0f, fmt::format("{:05d}", GameData::level));
    if (GameData::level < RETRY_ADVERT_LEVEL) {
        UIManager::ReloadScene();
        return;
    }
    // Taken before the advert opens and given back on both paths of the callback, so the hold does
    // not outlast a canvas destroyed meanwhile.
    TimeHolds::Take(TimeHold::RetryAdvert);
    sdk.ShowInterstitial([self = platform::Ref<GameCanvas>(this)] {
        if (self)
            self->AfterInterstitial();
        else
            TimeHolds::Release(TimeHold::RetryAdvert);
    });
}

void GameCanvas::AfterInterstitial() {
    // Released before the reload, so the hold is not carried into the new scene.
    TimeHolds::Release(TimeHold::RetryAdvert);
    UIManager::ReloadScene();
}

void GameCanvas::Win() {
    // The retry button goes first, because its handler would report the won level as lost.
    if (platform::GameObject* retry = retryButton.get())
        retry->SetActive(false);
    // The warning of the last move has nothing more to say under the win screen.
    if (platform::GameObject* warning = oneMoveLeftText.get())
        warning->SetActive(false);
}

}  // namespace game
