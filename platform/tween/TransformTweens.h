#pragma once
// Tweens of a Transform's position, rotation and scale. Each one targets the transform, so it
// dies with its object and Tween::Kill(transform) finds it. Values read and written every frame
// go through the transform's own accessors, so tweens of different axes or properties of one
// transform do not fight each other.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/tween/Tween.h"

namespace platform {

class Transform;

/// How a rotation given as Euler angles (degrees) is reached.
enum class RotateMode {
    /// The shortest way to the rotation those angles describe.
    Fast,
    /// Through the angles themselves, so 720 degrees turns twice.
    FastBeyond360,
    /// Turns by the angles about the world axes, on top of any other rotation.
    WorldAxisAdd,
    /// Turns by the angles about the transform's own axes, on top of any other rotation.
    LocalAxisAdd,
};

/// World position to `to`.
Tween TweenMove(Transform* t, glm::vec3 to, float seconds);
/// One axis of the world position to `x`, `y` or `z`; the other axes stay free to move.
Tween TweenMoveX(Transform* t, float x, float seconds);
Tween TweenMoveY(Transform* t, float y, float seconds);
Tween TweenMoveZ(Transform* t, float z, float seconds);
/// Local position (relative to the parent) to `to`.
Tween TweenLocalMove(Transform* t, glm::vec3 to, float seconds);
/// One axis of the local position; the other axes stay free to move.
Tween TweenLocalMoveX(Transform* t, float x, float seconds);
Tween TweenLocalMoveY(Transform* t, float y, float seconds);
Tween TweenLocalMoveZ(Transform* t, float z, float seconds);
/// Moves by `by` in world space, adding to whatever else moves the transform meanwhile.
Tween TweenMoveBy(Transform* t, glm::vec3 by, float seconds);
/// Moves by `by` in the parent's space, adding to whatever else moves the transform.
Tween TweenLocalMoveBy(Transform* t, glm::vec3 by, float seconds);

/// World rotation to `to`, the shortest way.
Tween TweenRotate(Transform* t, glm::quat to, float seconds);
/// World rotation by Euler angles in degrees.
Tween TweenRotate(Transform* t, glm::vec3 eulerDegrees, float seconds,
                  RotateMode mode = RotateMode::Fast);
/// Local rotation (relative to the parent) to `to`, the shortest way.
Tween TweenLocalRotate(Transform* t, glm::quat to, float seconds);
/// Local rotation by Euler angles in degrees.
Tween TweenLocalRotate(Transform* t, glm::vec3 eulerDegrees, float seconds,
                       RotateMode mode = RotateMode::Fast);

/// Local scale to `to`.
Tween TweenScale(Transform* t, glm::vec3 to, float seconds);
/// Local scale to `uniform` on every axis.
Tween TweenScale(Transform* t, float uniform, float seconds);

/// Swings the local position, rotation (Euler degrees) or scale towards the current value plus
/// `punch` and back to rest (see Tween::Punch).
Tween TweenPunchPosition(Transform* t, glm::vec3 punch, float seconds, int vibrato = 10,
                         float elasticity = 1.0f);
Tween TweenPunchRotation(Transform* t, glm::vec3 punch, float seconds, int vibrato = 10,
                         float elasticity = 1.0f);
Tween TweenPunchScale(Transform* t, glm::vec3 punch, float seconds, int vibrato = 10,
                      float elasticity = 1.0f);

/// Shakes the local position around its current value and leaves it there (see Tween::Shake).
/// A single strength shakes in the x-y plane.
Tween TweenShakePosition(Transform* t, float seconds, float strength = 1.0f, int vibrato = 10,
                         float randomness = 90.0f, bool fadeOut = true);
Tween TweenShakePosition(Transform* t, float seconds, glm::vec3 strength, int vibrato = 10,
                         float randomness = 90.0f, bool fadeOut = true);
/// Shakes the local rotation by up to `strength` degrees; a single strength turns about z.
Tween TweenShakeRotation(Transform* t, float seconds, float strength = 90.0f, int vibrato = 10,
                         float randomness = 90.0f, bool fadeOut = true);
Tween TweenShakeRotation(Transform* t, float seconds, glm::vec3 strength, int vibrato = 10,
                         float randomness = 90.0f, bool fadeOut = true);
/// Shakes the local scale; a single strength moves every axis.
Tween TweenShakeScale(Transform* t, float seconds, float strength = 1.0f, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween TweenShakeScale(Transform* t, float seconds, glm::vec3 strength, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);

}  // namespace platform
