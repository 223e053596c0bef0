/*
 * Counts and discards released balls that enter the trigger, leaving everything else alone.
 */
#include "game/actors/BallDrain.h"

#include "game/actors/Ball.h"
#include "platform/base/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"

namespace game {

void BallDrain::OnTriggerEnter2D(platform::Collider2D* other) {
    if (!other)
        return;
    platform::Rigidbody2D* body = other->attachedRigidbody();
    // The collider may sit on a child object, so the Ball is looked up on the object that owns the
    // rigid body, if there is one.
    platform::GameObject* object = body ? body->gameObject() : other->gameObject();
    Ball* ball = object ? object->GetComponent<Ball>() : nullptr;
    // Floating balls are ignored.
    if (!ball || !ball->isOut)
        return;
    ++drained;
    platform::Log::WarningF("A ball (value {}) missed the cup and was removed", ball->value);
    ball->Discard();
}

}  // namespace game
