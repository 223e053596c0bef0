/*
 * Offers a bubble of multiplier balls during play. Start decides whether the level has the bubble,
 * draws one reward variant and shows its picture; Update takes the bubble away once the game state
 * is no longer Playing. A tap spawns the balls of the drawn variant, hides the bubble and
 * schedules the video, whose result is ignored.
 */
#include "game/ui/InGameMultiplierRVButton.h"

#include <cstdint>

#include "game/actors/Ball.h"
#include "game/core/GameData.h"
#include "game/core/RemoteConfigLoader.h"
#include "game/input/InputManager.h"
#include "platform/base/Mathf.h"
#include "platform/base/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/PublisherSdk.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

namespace game {
namespace {

constexpr float VIDEO_DELAY_SECONDS = 1.0f;

}  // namespace

// With the switch on, levels 3, 5 and 7 qualify; level 1 is odd but shut out by the first-level
// test.
bool InGameMultiplierRVButton::ShownOnLevel(int level) {
    return RemoteConfigLoader::ABTestConfig.RVMultiplierBubbleEnabled && level > 1 &&
           level % 2 == 1;
}

void InGameMultiplierRVButton::Start() {
    if (!ShownOnLevel(GameData::level) || rewards.empty()) {
        HideMultiplier();
        return;
    }
    // Switched off here and on again by the next Update, so the animations begin with the bubble
    // already active.
    if (platform::Behaviour* visuals = tweenVisualManager.get())
        visuals->SetEnabled(false);
    ShowMultiplier();
    // The ticks of the engine's clock (virtual when headless), so that a run replays exactly.
    const auto ticks = static_cast<std::int64_t>(platform::Time::realtimeSinceStartup() * 1000.0f);
    // The clock in milliseconds is the seed, so 12.5 s gives 12500; the mask keeps the low 31
    // bits, so the seed is never negative. SpawnBonusMultipliers draws from the same generator
    // later.
    platform::Random::InitState(static_cast<int>(ticks & 0x7fffffff));
    // The upper bound is left out, so three rewards give 0, 1 or 2, each a valid index; the empty
    // list was turned away above.
    const int pick = platform::Random::Range(0, static_cast<int>(rewards.size()));
    selectedReward = rewards[static_cast<std::size_t>(pick)];
    for (std::size_t i = 0; i < rewards.size(); ++i)
        if (platform::GameObject* visual = rewards[i].visual.get())
            visual->SetActive(static_cast<int>(i) == pick);
}

void InGameMultiplierRVButton::Update() {
    // The offer is for the level in play: it goes when the level ends.
    if (_isVisible && GameData::state != GameState::Playing)
        HideMultiplier();
    if (platform::Behaviour* visuals = tweenVisualManager.get(); visuals && !visuals->enabled())
        visuals->SetEnabled(true);
}

void InGameMultiplierRVButton::ShowMultiplier() {
    _isVisible = true;
    if (platform::RectTransform* bubble = buttonUI.get())
        bubble->gameObject()->SetActive(true);
}

void InGameMultiplierRVButton::HideMultiplier() {
    _isVisible = false;
    if (platform::RectTransform* bubble = buttonUI.get())
        bubble->gameObject()->SetActive(false);
}

void InGameMultiplierRVButton::OnRVClicked() {
    // The tapped flag is not cleared again, so one bubble pays out at most once.
    if (_tapped || !_isVisible)
        return;
    _tapped = true;
    // The balls come before the hiding because their place is taken from the bubble's rectangle.
    SpawnBonusMultipliers();
    HideMultiplier();
    // Captures nothing of the button, so the video is still asked for if the HUD is gone by then.
    platform::Tween::DelayedCall(VIDEO_DELAY_SECONDS, [] {
        platform::PublisherSdk::Instance().ShowRewardedVideo(PLACEMENT, {});
    });
}

void InGameMultiplierRVButton::SpawnBonusMultipliers() {
    if (rewards.empty())
        return;
    platform::RectTransform* bubble = buttonUI.get();
    const InputManager* input = InputManager::Instance.get();
    if (!bubble || !input)
        return;
    const glm::vec2 screen = bubble->WorldRect().center();
    const glm::vec3 under = input->GetWorldPosition({screen.x, screen.y, 0.0f});
    // Points at the prefab members, so no template is copied; a count of zero adds nothing.
    std::vector<const platform::Template*> templates;
    for (int i = 0; i < selectedReward.number_x2; ++i)
        templates.push_back(&multiplierBall_x2_prefab);
    for (int i = 0; i < selectedReward.number_x3; ++i)
        templates.push_back(&multiplierBall_x3_prefab);
    for (const platform::Template* t : templates) {
        platform::GameObject* object = platform::Instantiate(*t);
        if (!object)
            continue;
        // Whole steps of -2, -1, 0 or 1 on each axis spread the handful; two balls may draw the
        // same spot.
        const float dx = static_cast<float>(platform::Random::Range(-2, 2));
        const float dy = static_cast<float>(platform::Random::Range(-2, 2));
        object->transform()->SetPosition({under.x + dx, under.y + dy, 0.0f});
        object->transform()->SetRotation(platform::Rotation::AngleAxis(
            platform::Random::Range(0.0f, 360.0f), {0.0f, 0.0f, 1.0f}));
        if (Ball* ball = object->GetComponent<Ball>())
            ball->OutOfBorder();
    }
}

}  // namespace game
