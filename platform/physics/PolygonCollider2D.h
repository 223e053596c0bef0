#pragma once
// A polygon with a settable outline: any simple outline, convex or concave, in either winding.
// Point tests (OverlapPoint) work on the outline itself, so a concave pool outline answers
// exactly, with the edge rule of platform::Polygon (the outline counts as inside). When it takes
// part in physics, a convex outline of up to eight corners is one Box2D shape; any other outline
// is cut into triangles (platform::Triangulator), each a shape of its own.
//
// An outline that is only used for point tests (the pool's ground) can stay out of the physics
// world altogether: SetPointTestOnly(true) costs no Box2D work when the outline changes.

#include <span>
#include <vector>

#include "platform/physics/Collider2D.h"

namespace platform {

class PolygonCollider2D final : public Collider2D {
  public:
    PolygonCollider2D();

    /// Corners in local units; by default a unit square around the origin.
    const std::vector<glm::vec2>& points() const { return points_; }
    void SetPath(std::span<const glm::vec2> points);
    void SetPoints(std::span<const glm::vec2> points) { SetPath(points); }
    int GetTotalPointCount() const { return static_cast<int>(points_.size()); }

    /// Keeps the collider out of the Box2D world: no contacts, no ray casts, only OverlapPoint
    /// and bounds.
    bool pointTestOnly() const { return pointTestOnly_; }
    void SetPointTestOnly(bool only);

    /// Inside the outline or on it (Polygon::Contains, in the collider's local space). Allocates
    /// nothing.
    bool OverlapPoint(glm::vec2 worldPoint) const override;
    void AppendPieces(const glm::mat4& localToWorld, std::vector<ShapePiece2D>& out) const override;

  protected:
    bool WantsWorld() const override { return !pointTestOnly_; }

  private:
    std::vector<glm::vec2> points_;
    bool pointTestOnly_ = false;
};

}  // namespace platform
