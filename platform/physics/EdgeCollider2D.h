#pragma once
// An open polyline of line segments, solid from both sides (walls, funnels, floors). A point
// overlaps it within `edgeRadius` of the line.

#include <span>
#include <vector>

#include "platform/physics/Collider2D.h"

namespace platform {

class EdgeCollider2D final : public Collider2D {
  public:
    EdgeCollider2D();

    /// Corners in local units; two or more. By default a unit segment along x.
    const std::vector<glm::vec2>& points() const { return points_; }
    void SetPoints(std::span<const glm::vec2> points);
    /// Thickness added around the line on every side.
    float edgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float radius);

    void AppendPieces(const glm::mat4& localToWorld, std::vector<ShapePiece2D>& out) const override;

  private:
    std::vector<glm::vec2> points_;
    float edgeRadius_ = 0.0f;
};

}  // namespace platform
