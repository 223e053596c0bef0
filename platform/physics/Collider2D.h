#pragma once
// The base of every 2D collider, and what a collision reports. A collider joins the physics
// world while it is enabled and its object is active in the hierarchy. It attaches to the
// nearest Rigidbody2D on its object or an ancestor; without one it is a fixed collider that
// follows its transform (see PhysicsWorld.h for how each kind of body is simulated).
//
// Shapes are given in the collider's local space and follow the transform's position, rotation
// about z and scale (x, y). Physics works in the world's x-y plane; z is ignored.

#include <array>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/physics/Bounds.h"
#include "platform/scene/Component.h"

namespace platform {

class Rigidbody2D;
class PhysicsWorld;

/// One convex piece of a collider's outline in world units, as physics simulates it.
struct ShapePiece2D {
    enum class Kind { Circle, Polygon, Edge };
    static constexpr int MAX_POINTS = 8;
    Kind kind = Kind::Circle;
    /// Circle: the centre. Polygon: corners, counter-clockwise. Edge: the two ends.
    std::array<glm::vec2, MAX_POINTS> points{};
    int count = 0;
    /// Circle radius, or the rounding added around a polygon or an edge.
    float radius = 0.0f;
};

/// A point where two colliders touch, as seen from the object receiving the callback.
struct ContactPoint2D {
    glm::vec2 point{0.0f};
    /// Unit normal pointing from the other collider towards this one (the way this object
    /// would be pushed out).
    glm::vec2 normal{0.0f};
    /// Negative when the shapes overlap, in units.
    float separation = 0.0f;
};

/// What OnCollision*2D receives. Valid for the length of the call.
struct Collision2D {
    /// The other object's collider.
    Collider2D* collider = nullptr;
    /// This object's collider.
    Collider2D* otherCollider = nullptr;
    /// The other collider's rigid body, or nullptr for a fixed collider.
    Rigidbody2D* rigidbody = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    /// Velocity of the other body relative to this one, in units per second.
    glm::vec2 relativeVelocity{0.0f};
    /// Contact points; none in OnCollisionExit2D.
    int contactCount = 0;
    std::array<ContactPoint2D, 2> contacts{};

    const ContactPoint2D& GetContact(int index) const {
        return contacts[static_cast<std::size_t>(index)];
    }
};

class Collider2D : public Behaviour {
  public:
    Collider2D() = default;
    ~Collider2D() override;

    /// A trigger reports trigger contacts and is passed through; a solid collider collides.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    /// Shift of the shape in the collider's local space.
    glm::vec2 offset() const { return offset_; }
    void SetOffset(glm::vec2 offset);

    /// The rigid body this collider moves with, or nullptr for a fixed collider.
    Rigidbody2D* attachedRigidbody() const;
    /// World-space box around the shape as the transform places it now (z is the transform's).
    Bounds bounds() const;
    /// Whether the world point lies inside the shape or on its outline (within the shape's
    /// rounding, and at least Polygon::EDGE_TOLERANCE), as the transform places it now. Needs no
    /// physics step.
    virtual bool OverlapPoint(glm::vec2 worldPoint) const;
    /// True while the collider takes part in the physics world.
    bool isInWorld() const { return worldSlot_ != NO_SLOT; }

    /// The convex pieces of the shape in world units for the given placement. Used by physics.
    virtual void AppendPieces(const glm::mat4& localToWorld,
                              std::vector<ShapePiece2D>& out) const = 0;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// Tells physics that the shape changed; it is rebuilt before the next step or query.
    void ShapeChanged();
    /// False while the collider should stay out of the Box2D world (point tests only).
    virtual bool WantsWorld() const { return true; }
    void WorldPresenceChanged();
    /// The world point in the collider's local space (x, y); false under a zero scale.
    bool WorldToLocal(glm::vec2 world, glm::vec2& local) const;

  private:
    friend class PhysicsWorld;
    static constexpr std::uint32_t NO_SLOT = 0xffffffffu;

    bool isTrigger_ = false;
    glm::vec2 offset_{0.0f};
    std::uint32_t worldSlot_ = NO_SLOT;
    bool live_ = false;  // between OnEnable and OnDisable
    // The transform's x-y part, kept while its HierarchyStamp stays the same: a cut tests
    // hundreds of points against one collider.
    mutable std::uint64_t inverseStamp_ = ~0ull;
    mutable glm::vec4 linear_{0.0f};  // a, b, c, d of the matrix (a b; c d)
    mutable float det_ = 1.0f;
    mutable glm::vec2 origin_{0.0f};
    mutable bool singular_ = false;
};

}  // namespace platform
