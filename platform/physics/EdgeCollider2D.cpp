/*
 * Turns the local polyline into one world-space edge piece for each pair of neighbouring corners,
 * and calls ShapeChanged when the corners or the thickness are set.
 */
#include "platform/physics/EdgeCollider2D.h"

#include <algorithm>

#include "platform/physics/ShapeMath.h"
#include "platform/scene/Transform.h"

namespace platform {

EdgeCollider2D::EdgeCollider2D() : points_{{-0.5f, 0.0f}, {0.5f, 0.0f}} {}

void EdgeCollider2D::SetPoints(std::span<const glm::vec2> points) {
    points_.assign(points.begin(), points.end());
    ShapeChanged();
}

void EdgeCollider2D::SetEdgeRadius(float radius) {
    if (edgeRadius_ == radius)
        return;
    edgeRadius_ = radius;
    ShapeChanged();
}

void EdgeCollider2D::AppendPieces(const glm::mat4& localToWorld,
                                  std::vector<ShapePiece2D>& out) const {
    const float r = std::max(edgeRadius_, 0.0f) * shape::MaxScale(localToWorld);
    // Four corners give three pieces. Comparing i + 1 with the size, rather than subtracting from
    // it, keeps an empty list from wrapping the unsigned count, so zero or one corner adds
    // nothing.
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        ShapePiece2D p;
        p.kind = ShapePiece2D::Kind::Edge;
        p.count = 2;
        p.points[0] = shape::Apply(localToWorld, points_[i] + offset());
        p.points[1] = shape::Apply(localToWorld, points_[i + 1] + offset());
        p.radius = r;
        out.push_back(p);
    }
}

}  // namespace platform
