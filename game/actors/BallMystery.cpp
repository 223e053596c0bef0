/*
 * Draws the outcome in Start, then on release runs the ordinary release and schedules ChangeBall,
 * which creates the chosen ball already released and shrinks this one away.
 */
#include "game/actors/BallMystery.h"

#include "platform/base/Random.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TransformTweens.h"

namespace game {

int BallMystery::DrawIndex() {
    // A first draw of 0.6 leads to entry 0 or 1; 0.9 followed by 0.5 gives 2, and 0.9 followed by
    // 0.8 gives 3.
    if (platform::Random::Value() < 0.75f)
        return platform::Random::Range(0, 2);
    return platform::Random::Value() < 0.75f ? 2 : 3;
}

void BallMystery::Start() {
    random = DrawIndex();
}

void BallMystery::OutOfBorder() {
    if (isOut)
        return;
    // Must come before Invoke: for values other than 1 the base release calls CancelInvoke, which
    // would drop the scheduled change.
    Ball::OutOfBorder();
    Invoke(
        CHANGE_CALL, [this] { ChangeBall(); }, CHANGE_DELAY);
}

void BallMystery::ChangeBall() {
    platform::Transform* t = transform();
    if (changeParticles) {
        platform::Transform* burst = changeParticles->transform();
        // Detached so that the burst neither shrinks with this ball nor disappears with it; it
        // gets its own removal time below.
        burst->SetParent(nullptr, true);
        burst->SetRotation(glm::quat{1, 0, 0, 0});
        changeParticles->Play();
        platform::Destroy(changeParticles->gameObject(),
                          changeParticles->duration + changeParticles->startLifetime.max);
    }

    // With too few prefabs no new ball appears, but this one still shrinks and goes.
    if (random >= 0 && static_cast<std::size_t>(random) < ball_prefabs.size()) {
        platform::GameObject* made = platform::Instantiate(
            ball_prefabs[static_cast<std::size_t>(random)], t->position(), t->rotation());
        if (Ball* ball = made ? made->GetComponent<Ball>() : nullptr) {
            ball->OutOfBorder();
            platform::TweenScale(made->transform(), 1.0f, CHANGE_SECONDS)
                .From(0.0f)
                .SetEase(platform::Ease::OutBack, CHANGE_OVERSHOOT);
        }
    }

    platform::TweenScale(t, 0.0f, CHANGE_SECONDS);
    // Gone as the shrinking ends, half a second after the release.
    platform::Destroy(gameObject(), CHANGE_SECONDS);
}

}  // namespace game
