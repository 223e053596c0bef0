/*
 * Keeps a body's settings and forwards them to the PhysicsWorld while the body is in it. Setters
 * write the member first and then notify the world, so a value set early is still there when the
 * body joins. Velocity and pose are read from the world when there is one and otherwise fall back
 * to the stored value or the transform. Angles are degrees on this side and radians on the world's
 * side, converted at the boundary.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/base/Mathf.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

// Null when the body has no world slot, when no engine is current, or when the engine has no
// physics system. Callers treat all three alike, which lets the methods below be called at any
// stage of the component's life.
PhysicsWorld* WorldOf(const Rigidbody2D* rb) {
    if (!rb->isInWorld() || !Engine::HasCurrent())
        return nullptr;
    return Engine::Current().FindSystem<PhysicsWorld>();
}

}  // namespace

Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::OnEnable() {
    // Does not go through WorldOf, which would return null here because the body has no slot
    // before it joins.
    Engine::Current().System<PhysicsWorld>().AddBody(this);
}

void Rigidbody2D::OnDisable() {
    if (PhysicsWorld* w = WorldOf(this))
        w->RemoveBody(this);
}

void Rigidbody2D::OnDestroy() {
    // Repeats the removal for a body still in the world; without a slot, OnDisable does nothing.
    OnDisable();
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    // Has to come before the notification, which passes the body alone and not the new value.
    bodyType_ = type;
    if (PhysicsWorld* w = WorldOf(this))
        w->BodySettingsChanged(this);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    simulated_ = simulated;
    if (PhysicsWorld* w = WorldOf(this))
        w->BodySettingsChanged(this);
}

glm::vec2 Rigidbody2D::velocity() const {
    const PhysicsWorld* w = WorldOf(this);
    // The live velocity includes what gravity and contacts have done; outside the world the stored
    // value answers.
    return w ? w->BodyVelocity(this) : velocity_;
}

void Rigidbody2D::SetVelocity(glm::vec2 v) {
    velocity_ = v;
    if (PhysicsWorld* w = WorldOf(this))
        w->SetBodyVelocity(this, v);
}

float Rigidbody2D::angularVelocity() const {
    const PhysicsWorld* w = WorldOf(this);
    return w ? w->BodyAngularVelocity(this) * Mathf::RAD2DEG : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    // The member stays in degrees and only the world gets radians: 180 is passed on as about 3.14.
    if (PhysicsWorld* w = WorldOf(this))
        w->SetBodyAngularVelocity(this, degreesPerSecond * Mathf::DEG2RAD);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (PhysicsWorld* w = WorldOf(this))
        w->BodySettingsChanged(this);
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
    fixedRotation_ = fixed;
    if (PhysicsWorld* w = WorldOf(this))
        w->BodySettingsChanged(this);
}

void Rigidbody2D::SetMass(float kilograms) {
    mass_ = kilograms;
    if (PhysicsWorld* w = WorldOf(this))
        w->BodySettingsChanged(this);
}

void Rigidbody2D::SetDrag(float drag) {
    drag_ = drag;
    if (PhysicsWorld* w = WorldOf(this))
        w->BodySettingsChanged(this);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    if (PhysicsWorld* w = WorldOf(this))
        w->BodySettingsChanged(this);
}

void Rigidbody2D::WakeUp() {
    if (PhysicsWorld* w = WorldOf(this))
        w->SetBodyAwake(this, true);
}

void Rigidbody2D::Sleep() {
    if (PhysicsWorld* w = WorldOf(this))
        w->SetBodyAwake(this, false);
}

bool Rigidbody2D::IsAwake() const {
    const PhysicsWorld* w = WorldOf(this);
    // A body outside the world is not awake, so IsSleeping is true for it.
    return w && w->BodyAwake(this);
}

void Rigidbody2D::AddForce(glm::vec2 force, ForceMode2D mode) {
    // Forces are not stored: one given to a body that is not dynamic, or not in the world, is
    // dropped and not applied later.
    if (bodyType_ != RigidbodyType2D::Dynamic)
        return;
    if (PhysicsWorld* w = WorldOf(this))
        w->ApplyForce(this, force, mode == ForceMode2D::Impulse);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (bodyType_ != RigidbodyType2D::Dynamic)
        return;
    if (PhysicsWorld* w = WorldOf(this))
        w->ApplyTorque(this, torque, mode == ForceMode2D::Impulse);
}

void Rigidbody2D::MovePosition(glm::vec2 worldPosition) {
    // Gives a position and no angle, while MoveRotation does the reverse. Outside the world the
    // request is lost.
    if (PhysicsWorld* w = WorldOf(this))
        w->SetBodyTarget(this, &worldPosition, nullptr);
}

void Rigidbody2D::MoveRotation(float degrees) {
    const float radians = degrees * Mathf::DEG2RAD;
    if (PhysicsWorld* w = WorldOf(this))
        w->SetBodyTarget(this, nullptr, &radians);
}

glm::vec2 Rigidbody2D::position() const {
    glm::vec2 p;
    float a;
    // BodyPose can decline even when there is a world; the transform then answers, as it does for
    // a body that has not joined.
    if (const PhysicsWorld* w = WorldOf(this); w && w->BodyPose(this, p, a))
        return p;
    const glm::vec3 t = transform()->position();
    return {t.x, t.y};
}

float Rigidbody2D::rotation() const {
    glm::vec2 p;
    float a;
    if (const PhysicsWorld* w = WorldOf(this); w && w->BodyPose(this, p, a))
        return a * Mathf::RAD2DEG;
    return transform()->eulerAngles().z;
}

}  // namespace platform
