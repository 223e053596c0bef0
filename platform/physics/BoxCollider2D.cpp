/*
 * Gives a rectangle in two forms: a point test in local space, and one four-point polygon piece in
 * world space with a radius around it. Both take the absolute size, so a negative width or height
 * gives the same rectangle.
 */
#include "platform/physics/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/ShapeMath.h"
#include "platform/scene/Transform.h"

namespace platform {

void BoxCollider2D::SetSize(glm::vec2 size) {
    if (size_ == size)
        return;
    size_ = size;
    ShapeChanged();
}

void BoxCollider2D::SetEdgeRadius(float radius) {
    if (edgeRadius_ == radius)
        return;
    edgeRadius_ = radius;
    ShapeChanged();
}

bool BoxCollider2D::OverlapPoint(glm::vec2 worldPoint) const {
    glm::vec2 local;
    if (!WorldToLocal(worldPoint, local))
        return false;
    const glm::vec2 half = glm::abs(size_) * 0.5f;
    // How far the point lies beyond each side, zero within it: with half (0.5, 0.5), a point 0.8
    // to the right gives (0.3, 0).
    const glm::vec2 out = glm::max(glm::abs(local - offset()) - half, glm::vec2{0.0f});
    const float r = std::max(edgeRadius_, 0.0f) + 1e-5f;
    return out.x * out.x + out.y * out.y <= r * r;
}

void BoxCollider2D::AppendPieces(const glm::mat4& localToWorld,
                                 std::vector<ShapePiece2D>& out) const {
    const glm::vec2 h = glm::abs(size_) * 0.5f;
    const glm::vec2 o = offset();
    ShapePiece2D p;
    p.kind = ShapePiece2D::Kind::Polygon;
    p.count = 4;
    const glm::vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    // A mirroring matrix flips the winding, so the corners are then taken as 3, 2, 1, 0 to keep
    // them counter-clockwise.
    const bool mirrored = shape::Mirrors(localToWorld);
    for (int i = 0; i < 4; ++i)
        p.points[static_cast<std::size_t>(i)] =
            shape::Apply(localToWorld, o + corners[mirrored ? 3 - i : i]);
    p.radius = std::max(edgeRadius_, 0.0f) * shape::MaxScale(localToWorld);
    out.push_back(p);
}

}  // namespace platform
