#pragma once
// A 2D rigid body. Dynamic bodies are driven by physics: after each step their transform takes
// the body's x, y and rotation about z (its z and any tilt are kept). Kinematic and static
// bodies are driven by their transform: before each step the body is placed where the
// transform is. Moving the transform of a dynamic body by code (or moving one of its parents)
// teleports the body there at the next step, keeping its velocity.
//
// Colliders on this object and its descendants move with the body. Until the body joins the
// world (its object active, `simulated` on) the values set here are kept and applied then.

#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"

namespace platform {

class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D final : public Component {
  public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }

    /// A body that is not simulated has no contacts and is seen by no query; its colliders
    /// stay attached and come back with it.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool simulated);

    /// Units per second.
    glm::vec2 velocity() const;
    void SetVelocity(glm::vec2 velocity);
    /// Degrees per second, counter-clockwise positive.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    /// Multiplies the world's gravity for this body; 1 by default.
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    /// A body with fixed rotation never turns from contacts or torques.
    bool fixedRotation() const { return fixedRotation_; }
    void SetFixedRotation(bool fixed);
    bool freezeRotation() const { return fixedRotation_; }
    void SetFreezeRotation(bool freeze) { SetFixedRotation(freeze); }

    /// Mass in kilograms, whatever the size of the colliders; 1 by default.
    float mass() const { return mass_; }
    void SetMass(float kilograms);
    /// Linear and angular damping (1/s); 0 and 0.05 by default.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    void WakeUp();
    void Sleep();
    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }

    /// Force in newtons (applied over the next step) or impulse in newton-seconds, at the
    /// centre of mass. Ignored unless the body is dynamic and in the world.
    void AddForce(glm::vec2 force, ForceMode2D mode = ForceMode2D::Force);
    /// Torque in newton-metres, or an angular impulse.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    /// Moves the body to the world point during the next step, sweeping through what lies in
    /// between so that contacts are reported (unlike setting the transform, which teleports).
    void MovePosition(glm::vec2 worldPosition);
    /// Turns the body to the angle (degrees) during the next step.
    void MoveRotation(float degrees);

    /// The body's world position and rotation (degrees) as physics has it.
    glm::vec2 position() const;
    float rotation() const;
    /// True while the body is part of the Box2D world.
    bool isInWorld() const { return worldSlot_ != NO_SLOT; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld;
    static constexpr std::uint32_t NO_SLOT = 0xffffffffu;

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    bool fixedRotation_ = false;
    glm::vec2 velocity_{0.0f};
    float angularVelocity_ = 0.0f;
    float gravityScale_ = 1.0f;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    std::uint32_t worldSlot_ = NO_SLOT;
};

}  // namespace platform
