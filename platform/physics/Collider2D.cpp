/*
 * Keeps a 2D collider's registration with the physics world in step with its state, and answers
 * shape queries from the world-space pieces that AppendPieces makes. OnEnable, OnDisable and
 * WorldPresenceChanged add or remove it, while the setters report through ShapeChanged, which does
 * nothing outside a world. bounds and OverlapPoint rebuild the pieces on each call; WorldToLocal
 * caches the transform's matrix instead.
 */
#include "platform/physics/Collider2D.h"

#include <algorithm>

#include "platform/geometry/Polygon.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

// Null when the collider is in no world, no engine is current or the physics system isn't found,
// so callers must check the result.
PhysicsWorld* WorldOf(const Collider2D* c) {
    if (!c->isInWorld() || !Engine::HasCurrent())
        return nullptr;
    return Engine::Current().FindSystem<PhysicsWorld>();
}

float DistanceToSegment(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    const glm::vec2 ab = b - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    // A zero-length segment takes t = 0 and measures to a, which avoids dividing by zero and lets
    // the circle case use this function.
    const float t =
        len2 > 0.0f ? std::clamp(((p - a).x * ab.x + (p - a).y * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
    const glm::vec2 d = a + t * ab - p;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

}  // namespace

Collider2D::~Collider2D() = default;

void Collider2D::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger)
        return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider2D::SetOffset(glm::vec2 offset) {
    if (offset_ == offset)
        return;
    offset_ = offset;
    ShapeChanged();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    const PhysicsWorld* w = WorldOf(this);
    return w ? w->AttachedBody(this) : nullptr;
}

void Collider2D::OnEnable() {
    // Set even when WantsWorld refuses, so that WorldPresenceChanged can add the collider later.
    live_ = true;
    if (WantsWorld())
        Engine::Current().System<PhysicsWorld>().AddCollider(this);
}

void Collider2D::OnDisable() {
    live_ = false;
    if (PhysicsWorld* w = WorldOf(this))
        w->RemoveCollider(this);
}

void Collider2D::OnDestroy() {
    OnDisable();
}

void Collider2D::ShapeChanged() {
    if (PhysicsWorld* w = WorldOf(this))
        w->ColliderChanged(this);
}

void Collider2D::WorldPresenceChanged() {
    if (!live_)
        return;
    if (WantsWorld() && !isInWorld())
        Engine::Current().System<PhysicsWorld>().AddCollider(this);
    else if (!WantsWorld())
        if (PhysicsWorld* w = WorldOf(this))
            w->RemoveCollider(this);
}

Bounds Collider2D::bounds() const {
    // Reused by later calls on the same thread to save allocations, so it must be cleared first.
    static thread_local std::vector<ShapePiece2D> pieces;
    pieces.clear();
    AppendPieces(transform()->localToWorldMatrix(), pieces);
    const float z = transform()->position().z;
    if (pieces.empty()) {
        const glm::vec3 p = transform()->position();
        return {p, glm::vec3{0.0f}};
    }
    glm::vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (const ShapePiece2D& p : pieces) {
        const int n = p.kind == ShapePiece2D::Kind::Circle ? 1 : p.count;
        for (int i = 0; i < n; ++i) {
            const glm::vec2 q = p.points[static_cast<std::size_t>(i)];
            // A circle at (2, 3) with radius 1 spans (1, 2) to (3, 4).
            lo = glm::min(lo, q - glm::vec2{p.radius});
            hi = glm::max(hi, q + glm::vec2{p.radius});
        }
    }
    return Bounds::FromMinMax({lo, z}, {hi, z});
}

bool Collider2D::OverlapPoint(glm::vec2 worldPoint) const {
    static thread_local std::vector<ShapePiece2D> pieces;
    pieces.clear();
    AppendPieces(transform()->localToWorldMatrix(), pieces);
    for (const ShapePiece2D& p : pieces) {
        const std::span<const glm::vec2> pts{p.points.data(), static_cast<std::size_t>(p.count)};
        switch (p.kind) {
            case ShapePiece2D::Kind::Circle:
                if (DistanceToSegment(p.points[0], p.points[0], worldPoint) <= p.radius)
                    return true;
                break;
            case ShapePiece2D::Kind::Polygon:
                if (Polygon::ContainsOrNear(pts, worldPoint, p.radius))
                    return true;
                break;
            case ShapePiece2D::Kind::Edge:
                // The small tolerance lets a point on a zero-radius edge count despite rounding.
                if (DistanceToSegment(p.points[0], p.points[1], worldPoint) <= p.radius + 1e-5f)
                    return true;
                break;
        }
    }
    return false;
}

bool Collider2D::WorldToLocal(glm::vec2 world, glm::vec2& local) const {
    // The matrix is read again only when the stamp differs, so whatever moves the transform must
    // also change its stamp.
    const std::uint64_t stamp = transform()->HierarchyStamp();
    if (stamp != inverseStamp_) {
        const glm::mat4 m = transform()->localToWorldMatrix();
        const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
        const float det = a * d - b * c;
        singular_ = std::fabs(det) < 1e-12f;
        linear_ = {a, b, c, d};
        det_ = det;
        origin_ = {m[3][0], m[3][1]};
        inverseStamp_ = stamp;
    }
    if (singular_)
        return false;
    const glm::vec2 q = world - origin_;
    const float a = linear_.x, b = linear_.y, c = linear_.z, d = linear_.w;
    // Applies the inverse of the 2x2 part: with a = 2, d = 4 and b = c = 0, det is 8 and q = (2,
    // 4) gives (1, 1).
    local = {(d * q.x - b * q.y) / det_, (-c * q.x + a * q.y) / det_};
    return true;
}

}  // namespace platform
