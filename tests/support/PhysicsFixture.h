#pragma once
// A small scene for physics tests: an engine under the virtual clock, helpers that make bodies
// and colliders, and a component that counts the contact callbacks it receives.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"

namespace platform::testing {

/// Counts and keeps the contact callbacks of its object.
class ContactLog : public Behaviour {
  public:
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
    std::vector<Collision2D> collisions;  // every collision callback, in order
    std::vector<std::string> order;       // "TriggerEnter", "CollisionStay", ...
    std::function<void(Collider2D*)> onTriggerEnter;
    /// Frame of the first enter (trigger or collision), 0 before.
    std::int64_t firstEnterFrame = 0;
    /// When set, every callback is also written here as "label:Kind".
    std::vector<std::string>* journal = nullptr;
    std::string label;

    int triggers() const { return triggerEnter + triggerStay + triggerExit; }
    int collisionCalls() const { return collisionEnter + collisionStay + collisionExit; }

  protected:
    void Note(const char* kind, bool enter) {
        order.push_back(kind);
        if (journal)
            journal->push_back(label + ":" + kind);
        if (enter && firstEnterFrame == 0)
            firstEnterFrame = Time::frameCount();
    }
    void OnTriggerEnter2D(Collider2D* other) override {
        ++triggerEnter;
        Note("TriggerEnter", true);
        if (onTriggerEnter)
            onTriggerEnter(other);
    }
    void OnTriggerStay2D(Collider2D*) override {
        ++triggerStay;
        Note("TriggerStay", false);
    }
    void OnTriggerExit2D(Collider2D*) override {
        ++triggerExit;
        Note("TriggerExit", false);
    }
    void OnCollisionEnter2D(const Collision2D& k) override {
        ++collisionEnter;
        collisions.push_back(k);
        Note("CollisionEnter", true);
    }
    void OnCollisionStay2D(const Collision2D& k) override {
        ++collisionStay;
        collisions.push_back(k);
        Note("CollisionStay", false);
    }
    void OnCollisionExit2D(const Collision2D& k) override {
        ++collisionExit;
        collisions.push_back(k);
        Note("CollisionExit", false);
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    static constexpr float STEP = 0.02f;

    /// One frame of exactly one physics step.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(STEP);
    }

    PhysicsWorld& world() { return engine.System<PhysicsWorld>(); }

    static GameObject* Object(glm::vec2 at, int layer = 0, Transform* parent = nullptr) {
        GameObject* g = GameObject::Create("body", parent);
        g->layer = layer;
        g->transform()->SetPosition({at.x, at.y, 0.0f});
        return g;
    }

    /// A box with no rigid body: fixed, placed by its transform.
    static BoxCollider2D* FixedBox(glm::vec2 at, glm::vec2 size, int layer = 0) {
        auto* box = Object(at, layer)->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        return box;
    }

    static Rigidbody2D* Ball(glm::vec2 at, float radius = 0.5f,
                             RigidbodyType2D type = RigidbodyType2D::Dynamic, int layer = 0) {
        GameObject* g = Object(at, layer);
        auto* rb = g->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        g->AddComponent<CircleCollider2D>()->SetRadius(radius);
        return rb;
    }

    static glm::vec2 XY(const Transform* t) { return {t->position().x, t->position().y}; }

    Engine engine;
};

}  // namespace platform::testing
