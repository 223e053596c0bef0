/*
 * Turns the level's progress into a moving fill and pointer, and hands out stars as thresholds are
 * crossed. Awake registers the bar in Instance and Start runs Init, which itself calls the static
 * UpdateSegments and so needs Instance set. Later updates come through the static methods:
 * UpdatePointer works out a share from 0 to 1, passes it to MoveTo and calls AnimateStar for each
 * star newly reached, while ResetPointer winds the bar back for the next pool. An entry in stars
 * doubles as the "not yet awarded" flag.
 */
#include "game/ui/ProgresBar.h"

#include <fmt/format.h>

#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/RemoteConfigLoader.h"
#include "game/ui/GameCanvas.h"
#include "game/ui/SegmentIndicator.h"
#include "platform/base/Mathf.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

constexpr float MOVE_SECONDS = 0.2f;
constexpr float STAR_VOLUME = 0.02f;
constexpr float STAR_GROW = 2.5f;
constexpr float STAR_SECONDS = 0.5f;
constexpr float STAR_OVERSHOOT = 5.0f;
constexpr float STAR_SHRINK_DELAY = 0.5f;

// The tween is tagged with rt so that Tween::Kill(rt) can find it; Init and ResetPointer rely on
// this to stop a pointer move still under way.
platform::Tween MoveAnchored(platform::RectTransform* rt, glm::vec2 to, float seconds) {
    return platform::Tween::To([rt] { return rt->anchoredPosition(); },
                               [rt](glm::vec2 p) { rt->SetAnchoredPosition(p); }, to, seconds)
        .SetTarget(rt);
}

platform::Tween FillTo(platform::Image* image, float to, float seconds) {
    return platform::Tween::To([image] { return image->fillAmount(); },
                               [image](float v) { image->SetFillAmount(v); }, to, seconds)
        .SetTarget(image);
}

}  // namespace

void ProgresBar::Awake() {
    Instance = this;
}

// Clears Instance only while it still points here, so a bar that registered later is not unhooked
// when an older one goes.
void ProgresBar::OnDestroy() {
    if (Instance == this)
        Instance.reset();
}

void ProgresBar::Start() {
    Init();
}

float ProgresBar::Width() const {
    return rect ? rect->sizeDelta().x : 0.0f;
}

void ProgresBar::Init() {
    if (platform::Text* label = levelLabel.get())
        label->text = fmt::format("{}", GameData::level);
    // A running tween is killed first, since its next step would write over the reset value.
    if (platform::Image* image = fill.get()) {
        platform::Tween::Kill(image);
        image->SetFillAmount(0.0f);
    }
    if (platform::RectTransform* pointer = waterEffect.get()) {
        platform::Tween::Kill(pointer);
        pointer->SetAnchoredPosition({0.0f, 0.0f});
    }
    const ABTestConfig& config = RemoteConfigLoader::ABTestConfig;
    // The marker's place scales with the bar: at width 600 and difficulty 0.8 it sits at x = 480.
    platform::RectTransform* end = finish.get();
    if (end && (GameData::isMoveBased || config.BetterEndLevelSlicesEnabled))
        end->SetAnchoredPosition({Width() * GameData::difficulty, 0.0f});
    // Emptying the entries, not just hiding the markers, makes UpdatePointer skip them, so in this
    // mode it awards no stars and does not call ShowLevelPassed. stars[0] stands for the whole
    // set.
    if (config.BetterEndLevelSlicesEnabled && stars[0]) {
        for (std::size_t i = 0; i < stars.size(); ++i) {
            if (platform::Transform* star = stars[i].get())
                star->gameObject()->SetActive(false);
            if (platform::GameObject* line = lines[i].get())
                line->SetActive(false);
            stars[i].reset();
        }
    }
    // Comes after the blocks above so that its finish position, the full width, wins over the one
    // taken from the difficulty.
    if (config.SaveNiceFishGameplayEnabled) {
        if (end)
            end->SetAnchoredPosition({Width(), 0.0f});
        // The stars are still counted, only not seen.
        if (stars[0])
            for (auto& star : stars)
                if (star)
                    star->gameObject()->SetActive(false);
        if (lines[0])
            for (auto& line : lines)
                if (line)
                    line->SetActive(false);
    }
    UpdateSegments();
}

void ProgresBar::MoveTo(float progress) {
    if (platform::Image* image = fill.get())
        FillTo(image, progress, MOVE_SECONDS);
    if (platform::RectTransform* pointer = waterEffect.get())
        MoveAnchored(pointer, {progress * Width(), 0.0f}, MOVE_SECONDS);
}

void ProgresBar::UpdatePointer() {
    ProgresBar* bar = Instance.get();
    if (!bar)
        return;
    // Progress is one minus the share left, and a total of zero counts as no progress instead of
    // dividing by zero. With area 200 and areaFilled 50, p is 0.75: that passes 0.6 and 0.7 in one
    // call, so a level in play with no stars yet gets two and starsInLevel ends at 2.
    float p = 0.0f;
    if (RemoteConfigLoader::ABTestConfig.SaveNiceFishGameplayEnabled)
        p = GameData::totalFishToGetOut > 0
                ? 1.0f - static_cast<float>(GameData::remainingFishToGetOut) /
                             static_cast<float>(GameData::totalFishToGetOut)
                : 0.0f;
    else
        p = GameData::area > 0.0f ? 1.0f - GameData::areaFilled / GameData::area : 0.0f;
    p = platform::Mathf::Clamp01(p);
    bar->MoveTo(p);
    for (std::size_t i = 0; i < STAR_THRESHOLDS.size(); ++i) {
        // The state is read again for each star, so a change of state during the loop stops
        // further awards.
        if (GameData::state != GameState::Playing || !bar->stars[i] || p < STAR_THRESHOLDS[i])
            continue;
        if (i == 0)
            GameCanvas::ShowLevelPassed();
        GameData::starsInLevel = static_cast<std::int32_t>(i) + 1;
        bar->AnimateStar(i);
    }
}

void ProgresBar::AnimateStar(std::size_t i) {
    if (SoundManager* sound = SoundManager::Instance())
        SoundManager::PlayOneShot(sound->star, STAR_VOLUME);
    // The entry is emptied before the animation starts, so the next UpdatePointer cannot award the
    // star again while its marker is still on screen.
    platform::Transform* star = stars[i].get();
    stars[i].reset();
    if (!star)
        return;
    platform::TweenScale(star, STAR_GROW, STAR_SECONDS)
        .SetEase(platform::Ease::OutBack, STAR_OVERSHOOT);
    const platform::Ref<platform::GameObject> self(star->gameObject());
    // Starts at 1.0 s, after the growth has ended at 0.5 s, so the two scale tweens do not
    // compete; the marker is switched off at 1.5 s.
    platform::TweenScale(star, 0.0f, STAR_SECONDS)
        .SetDelay(STAR_SECONDS + STAR_SHRINK_DELAY)
        .OnComplete([self] {
            if (self)
                self->SetActive(false);
        });
    if (!RemoteConfigLoader::ABTestConfig.SaveNiceFishGameplayEnabled)
        if (platform::ParticleSystem* particles = starsParticles[i].get())
            particles->Play();
}

void ProgresBar::UpdateSegments() {
    if (ProgresBar* bar = Instance.get())
        if (SegmentIndicator* indicator = bar->segmentIndicator.get())
            indicator->UpdateSegments();
}

// Leaves stars and starsInLevel alone: stars won in one pool stay won, and only the remaining ones
// can be earned in the next.
void ProgresBar::ResetPointer() {
    ProgresBar* bar = Instance.get();
    if (!bar)
        return;
    if (platform::RectTransform* end = bar->finish.get())
        MoveAnchored(end, {bar->Width() * GameData::difficulty, 0.0f}, MOVE_SECONDS);
    if (platform::Image* image = bar->fill.get()) {
        platform::Tween::Kill(image);
        FillTo(image, 0.0f, MOVE_SECONDS);
    }
    if (platform::RectTransform* pointer = bar->waterEffect.get()) {
        platform::Tween::Kill(pointer);
        MoveAnchored(pointer, {0.0f, 0.0f}, MOVE_SECONDS);
    }
    UpdateSegments();
}

}  // namespace game
