/*
 * Plays the earned stars as a staggered sequence each time the object is enabled. All the tweens
 * are created at once in OnEnable and ordered purely by their delays, so the timing constants
 * depend on one another.
 */
#include "game/ui/StarsWinAnimation.h"

#include <algorithm>

#include "game/core/GameData.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"

namespace game {
namespace {

constexpr float STAGGER = 0.5f;
constexpr float POP_SECONDS = 0.5f;
constexpr float POP_OVERSHOOT = 4.0f;
// Must stay at or above POP_SECONDS, or the shrink would begin while the pop is still scaling the
// same star.
constexpr float FLY_AFTER = 0.75f;
constexpr float FLY_SECONDS = 0.5f;
constexpr float FLY_HEIGHT = 500.0f;
constexpr float FLY_OVERSHOOT = 2.0f;

}  // namespace

void StarsWinAnimation::OnEnable() {
    // Every star starts at zero scale, so those not earned stay invisible.
    for (const auto& star : stars)
        if (star)
            star->transform()->SetLocalScale(glm::vec3{0.0f});
    const int earned = std::min(GameData::starsInLevel, static_cast<int>(stars.size()));
    for (int i = 0; i < earned; ++i) {
        platform::Image* star = stars[static_cast<std::size_t>(i)].get();
        if (!star)
            continue;
        platform::Transform* t = star->transform();
        // The third star (i = 2) pops at 1.0 s, takes off at 1.75 s and is gone at 2.25 s.
        const float d = STAGGER * static_cast<float>(i);
        const platform::Ref<platform::ParticleSystem> effect =
            particles[static_cast<std::size_t>(i)];
        platform::TweenScale(t, 1.0f, POP_SECONDS)
            .SetDelay(d)
            .SetEase(platform::Ease::OutBack, POP_OVERSHOOT)
            .OnStart([effect] {
                if (effect)
                    effect->Play();
            });
        platform::TweenLocalMoveBy(t, {0.0f, FLY_HEIGHT, 0.0f}, FLY_SECONDS)
            .SetDelay(d + FLY_AFTER)
            .SetEase(platform::Ease::InBack, FLY_OVERSHOOT);
        platform::TweenScale(t, 0.0f, FLY_SECONDS).SetDelay(d + FLY_AFTER);
    }
}

}  // namespace game
