/*
 * Spins a diamond until its trigger is touched, then hides it, plays the burst and counts the
 * pick-up in GameData.
 */
#include "game/actors/Diamond.h"

#include <cassert>

#include "game/core/GameData.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RendererComponent.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TransformTweens.h"

namespace game {

void Diamond::Start() {
    assert(collider && meshRenderer && "a diamond needs its trigger and its picture");
    // A full turn ends in the orientation it began with, so the endless restart shows no jump, and
    // linear easing keeps the speed even.
    _spin = platform::TweenRotate(transform(), glm::vec3{0.0f, 360.0f, 0.0f}, SPIN_SECONDS,
                                  platform::RotateMode::WorldAxisAdd)
                .SetEase(platform::Ease::Linear)
                .SetLoops(-1, platform::LoopType::Restart);
}

void Diamond::OnTriggerEnter2D(platform::Collider2D* /*other*/) {
    // The first contact switches the collider off, so a diamond counts once.
    if (!collider || !collider->enabled())
        return;
    Explode();
    GameData::diamondsPickedUp += 1;
}

// Called directly, this bursts the diamond without counting it; the count belongs to the trigger
// handler.
void Diamond::Explode() {
    if (collider)
        collider->SetEnabled(false);
    if (meshRenderer)
        meshRenderer->SetEnabled(false);
    if (particles)
        particles->Play();
    platform::Destroy(gameObject(), DESTROY_DELAY_SECONDS);
}

void Diamond::OnDestroy() {
    // The spin has no end of its own, so it is stopped together with the transform it turns.
    platform::Tween::Kill(transform());
}

}  // namespace game
