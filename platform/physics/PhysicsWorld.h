#pragma once
// The 2D physics world: one Box2D world in world units, stepped by the engine's fixed-step
// loop (0.02 s of scaled time; no steps while the time scale is 0). Reach it through
// Engine::Current().System<PhysicsWorld>(); components join and leave it by themselves.
//
// Which Box2D body each component becomes:
//   Rigidbody2D Dynamic    a dynamic body; the transform follows it after each step.
//   Rigidbody2D Kinematic  a kinematic body placed at its transform before each step.
//   Rigidbody2D Static     a static body placed at its transform before each step.
//   collider, no body      a static body of its own, placed at its transform before each step.
// Contacts: Box2D pairs dynamic bodies with everything. A kinematic body also reports contacts
// with fixed colliders, static and other kinematic bodies (Box2D does not pair those, so this
// world tests them itself after each step, without any push). Two fixed colliders never touch.
// That lets a swimming fish (kinematic) hit the walls (fixed colliders) and the drawn line.
//
// After each step, contact callbacks reach every component of both objects (and of the rigid
// body's object when a collider sits on a child): trigger enter/stay/exit when either collider
// is a trigger, collision enter/stay/exit otherwise. Enter comes in the step the pair starts
// touching, stay in every later step while it touches, exit in the first step it no longer
// does. One pair of colliders is one contact, however many pieces their shapes have. A
// collider that leaves the world (disabled, its object deactivated or destroyed) ends its
// contacts at once: the other side gets exit immediately, and so does its own side unless its
// object is being destroyed. A component whose object has been destroyed receives nothing more,
// even later in the same step. Callbacks also reach disabled behaviours.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/physics/Physics2D.h"
#include "platform/scene/Engine.h"

namespace platform {

class Collider2D;
class Rigidbody2D;

class PhysicsWorld final : public EngineSystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// Physics steps before the other systems' fixed-step work.
    int Order() const override { return -100; }
    void FixedStep(float dtSeconds) override;

    /// Touching collider pairs after the last step.
    int ContactCount() const;
    /// Box2D bodies in the world (enabled or not).
    int BodyCount() const;

  private:
    friend class Collider2D;
    friend class Rigidbody2D;
    friend class Physics2D;
    struct Impl;

    // Colliders.
    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c);
    void ColliderChanged(Collider2D* c);
    Rigidbody2D* AttachedBody(const Collider2D* c) const;

    // Rigid bodies.
    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    /// Re-applies type, simulation, damping, gravity scale, rotation lock and mass.
    void BodySettingsChanged(Rigidbody2D* rb);
    glm::vec2 BodyVelocity(const Rigidbody2D* rb) const;
    void SetBodyVelocity(Rigidbody2D* rb, glm::vec2 v);
    float BodyAngularVelocity(const Rigidbody2D* rb) const;
    void SetBodyAngularVelocity(Rigidbody2D* rb, float radiansPerSecond);
    bool BodyAwake(const Rigidbody2D* rb) const;
    void SetBodyAwake(Rigidbody2D* rb, bool awake);
    void ApplyForce(Rigidbody2D* rb, glm::vec2 force, bool impulse);
    void ApplyTorque(Rigidbody2D* rb, float torque, bool impulse);
    void SetBodyTarget(Rigidbody2D* rb, const glm::vec2* position, const float* angleRadians);
    bool BodyPose(const Rigidbody2D* rb, glm::vec2& position, float& angleRadians) const;

    // Queries (Physics2D).
    void PrepareQuery();
    void SyncAll();
    int Raycast(glm::vec2 origin, glm::vec2 end, std::span<RaycastHit2D> results,
                std::uint32_t mask, bool nearestOnly);
    int OverlapCircle(glm::vec2 point, float radius, std::span<Collider2D*> results,
                      std::uint32_t mask);
    Collider2D* OverlapPoint(glm::vec2 point, std::uint32_t mask);

    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
