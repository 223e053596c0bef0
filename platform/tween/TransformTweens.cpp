/*
 * Builds tweens that drive a Transform's position, rotation or scale. Each function wraps the
 * Transform in small callbacks, passes them to one of the Tween factories (To, Additive, Punch or
 * Shake) and sets the Transform as the tween's target. To, Punch and Shake get a getter and a
 * setter of the full value, while Additive gets a callback that applies a change to the current
 * pose. The callbacks capture the raw pointer without owning it, so the Transform has to be alive
 * whenever they run.
 */
#include "platform/tween/TransformTweens.h"

#include "platform/base/Mathf.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

// One axis of a position, through a getter and setter of the whole vector.
template <int Axis, bool Local>
Tween MoveAxis(Transform* t, float to, float seconds) {
    auto get = [t] { return (Local ? t->localPosition() : t->position())[Axis]; };
    auto set = [t](float v) {
        // Reads the whole vector again on each call and replaces one component, so tweens on x and
        // y can run together and changes made elsewhere to the other axes survive.
        glm::vec3 p = Local ? t->localPosition() : t->position();
        p[Axis] = v;
        if (Local)
            t->SetLocalPosition(p);
        else
            t->SetPosition(p);
    };
    return Tween::To(get, set, to, seconds).SetTarget(t);
}

// Maps the rotate modes onto three kinds of tween: between orientations, between Euler angles as
// plain numbers, or as an added turn. Local selects the local or world accessors for the first two
// kinds; the two axis-add modes ignore it, because the mode itself names the space.
template <bool Local>
Tween RotateEuler(Transform* t, glm::vec3 euler, float seconds, RotateMode mode) {
    switch (mode) {
        case RotateMode::Fast:
            // Leaves the switch for the quaternion tween at the end. There a target of 370 degrees
            // about one axis is the same orientation as 10, so whole turns are lost.
            break;
        case RotateMode::FastBeyond360: {
            // The angles stay a plain vector here, so a target of 370 degrees is passed on as 370
            // and not folded into an orientation first.
            auto get = [t] { return Local ? t->localEulerAngles() : t->eulerAngles(); };
            auto set = [t](glm::vec3 e) {
                if (Local)
                    t->SetLocalEulerAngles(e);
                else
                    t->SetEulerAngles(e);
            };
            return Tween::To(get, set, euler, seconds).SetTarget(t);
        }
        case RotateMode::WorldAxisAdd:
            // The callback turns the Transform from wherever it is at that moment, so rotation
            // applied by other code is kept and not overwritten.
            return Tween::Additive([t](glm::vec3 d) { t->Rotate(d, Space::World); }, euler, seconds)
                .SetTarget(t);
        case RotateMode::LocalAxisAdd:
            return Tween::Additive([t](glm::vec3 d) { t->Rotate(d, Space::Self); }, euler, seconds)
                .SetTarget(t);
    }
    // Converting to a quaternion first selects the overloads that take an orientation. Passing the
    // Euler vector on would lead back into this function.
    return Local ? TweenLocalRotate(t, Rotation::Euler(euler), seconds)
                 : TweenRotate(t, Rotation::Euler(euler), seconds);
}

// These helpers return small closures that the move, scale, punch and shake functions share, so
// each pair reads and writes the same local property.
auto LocalPositionGet(Transform* t) {
    return [t] { return t->localPosition(); };
}
auto LocalPositionSet(Transform* t) {
    return [t](glm::vec3 p) { t->SetLocalPosition(p); };
}
auto LocalEulerGet(Transform* t) {
    return [t] { return t->localEulerAngles(); };
}
auto LocalEulerSet(Transform* t) {
    return [t](glm::vec3 e) { t->SetLocalEulerAngles(e); };
}
auto LocalScaleGet(Transform* t) {
    return [t] { return t->localScale(); };
}
auto LocalScaleSet(Transform* t) {
    return [t](glm::vec3 s) { t->SetLocalScale(s); };
}

}  // namespace

// Writes all three world axes on each call, so it overrides a single-axis tween running on the
// same Transform. Use the axis versions when motions have to combine.
Tween TweenMove(Transform* t, glm::vec3 to, float seconds) {
    return Tween::To([t] { return t->position(); }, [t](glm::vec3 p) { t->SetPosition(p); }, to,
                     seconds)
        .SetTarget(t);
}
Tween TweenMoveX(Transform* t, float x, float seconds) {
    return MoveAxis<0, false>(t, x, seconds);
}
Tween TweenMoveY(Transform* t, float y, float seconds) {
    return MoveAxis<1, false>(t, y, seconds);
}
Tween TweenMoveZ(Transform* t, float z, float seconds) {
    return MoveAxis<2, false>(t, z, seconds);
}

Tween TweenLocalMove(Transform* t, glm::vec3 to, float seconds) {
    return Tween::To(LocalPositionGet(t), LocalPositionSet(t), to, seconds).SetTarget(t);
}
Tween TweenLocalMoveX(Transform* t, float x, float seconds) {
    return MoveAxis<0, true>(t, x, seconds);
}
Tween TweenLocalMoveY(Transform* t, float y, float seconds) {
    return MoveAxis<1, true>(t, y, seconds);
}
Tween TweenLocalMoveZ(Transform* t, float z, float seconds) {
    return MoveAxis<2, true>(t, z, seconds);
}

// Adds each change to the current position and holds no fixed end point, so it can overlap other
// movement; the end position then includes both.
Tween TweenMoveBy(Transform* t, glm::vec3 by, float seconds) {
    return Tween::Additive([t](glm::vec3 d) { t->SetPosition(t->position() + d); }, by, seconds)
        .SetTarget(t);
}

// The same addition on the local position, so the offset is measured in the parent's space.
Tween TweenLocalMoveBy(Transform* t, glm::vec3 by, float seconds) {
    return Tween::Additive([t](glm::vec3 d) { t->SetLocalPosition(t->localPosition() + d); }, by,
                           seconds)
        .SetTarget(t);
}

Tween TweenRotate(Transform* t, glm::quat to, float seconds) {
    return Tween::To([t] { return t->rotation(); }, [t](glm::quat q) { t->SetRotation(q); }, to,
                     seconds)
        .SetTarget(t);
}

Tween TweenRotate(Transform* t, glm::vec3 eulerDegrees, float seconds, RotateMode mode) {
    return RotateEuler<false>(t, eulerDegrees, seconds, mode);
}

Tween TweenLocalRotate(Transform* t, glm::quat to, float seconds) {
    return Tween::To([t] { return t->localRotation(); },
                     [t](glm::quat q) { t->SetLocalRotation(q); }, to, seconds)
        .SetTarget(t);
}

Tween TweenLocalRotate(Transform* t, glm::vec3 eulerDegrees, float seconds, RotateMode mode) {
    return RotateEuler<true>(t, eulerDegrees, seconds, mode);
}

Tween TweenScale(Transform* t, glm::vec3 to, float seconds) {
    return Tween::To(LocalScaleGet(t), LocalScaleSet(t), to, seconds).SetTarget(t);
}

// Spreads one factor over the three axes: 2 becomes a target of (2, 2, 2), whatever the
// proportions were before.
Tween TweenScale(Transform* t, float uniform, float seconds) {
    return TweenScale(t, glm::vec3{uniform}, seconds);
}

// Works on the local position, so a parent can move during the punch without the two writing the
// same value.
Tween TweenPunchPosition(Transform* t, glm::vec3 punch, float seconds, int vibrato,
                         float elasticity) {
    return Tween::Punch(LocalPositionGet(t), LocalPositionSet(t), punch, seconds, vibrato,
                        elasticity)
        .SetTarget(t);
}

// The punch is a set of local Euler angles, handled as three separate numbers and not as an
// orientation.
Tween TweenPunchRotation(Transform* t, glm::vec3 punch, float seconds, int vibrato,
                         float elasticity) {
    return Tween::Punch(LocalEulerGet(t), LocalEulerSet(t), punch, seconds, vibrato, elasticity)
        .SetTarget(t);
}

Tween TweenPunchScale(Transform* t, glm::vec3 punch, float seconds, int vibrato, float elasticity) {
    return Tween::Punch(LocalScaleGet(t), LocalScaleSet(t), punch, seconds, vibrato, elasticity)
        .SetTarget(t);
}

// A single strength shakes x and y only: 0.5 becomes (0.5, 0.5, 0), so the depth along z gets no
// shake. Use the vector overload to include z.
Tween TweenShakePosition(Transform* t, float seconds, float strength, int vibrato, float randomness,
                         bool fadeOut) {
    return TweenShakePosition(t, seconds, glm::vec3{strength, strength, 0.0f}, vibrato, randomness,
                              fadeOut);
}

Tween TweenShakePosition(Transform* t, float seconds, glm::vec3 strength, int vibrato,
                         float randomness, bool fadeOut) {
    return Tween::Shake(LocalPositionGet(t), LocalPositionSet(t), seconds, strength, vibrato,
                        randomness, fadeOut)
        .SetTarget(t);
}

// A single strength goes to the z angle alone, which rolls the object in the xy plane without
// tilting it out of that plane.
Tween TweenShakeRotation(Transform* t, float seconds, float strength, int vibrato, float randomness,
                         bool fadeOut) {
    return TweenShakeRotation(t, seconds, glm::vec3{0.0f, 0.0f, strength}, vibrato, randomness,
                              fadeOut);
}

Tween TweenShakeRotation(Transform* t, float seconds, glm::vec3 strength, int vibrato,
                         float randomness, bool fadeOut) {
    // Goes through the local Euler angles, so strength gives an amount for each angle.
    return Tween::Shake(LocalEulerGet(t), LocalEulerSet(t), seconds, strength, vibrato, randomness,
                        fadeOut)
        .SetTarget(t);
}

// Unlike the position and rotation versions, a single strength applies to all three axes here.
Tween TweenShakeScale(Transform* t, float seconds, float strength, int vibrato, float randomness,
                      bool fadeOut) {
    return TweenShakeScale(t, seconds, glm::vec3{strength}, vibrato, randomness, fadeOut);
}

Tween TweenShakeScale(Transform* t, float seconds, glm::vec3 strength, int vibrato,
                      float randomness, bool fadeOut) {
    return Tween::Shake(LocalScaleGet(t), LocalScaleSet(t), seconds, strength, vibrato, randomness,
                        fadeOut)
        .SetTarget(t);
}

}  // namespace platform
