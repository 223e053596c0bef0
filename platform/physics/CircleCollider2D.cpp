/*
 * Describes a circle by its world-space centre and scaled radius, worked out the same way for the
 * point test and the piece so that the two agree.
 */
#include "platform/physics/CircleCollider2D.h"

#include "platform/physics/ShapeMath.h"
#include "platform/scene/Transform.h"

namespace platform {

void CircleCollider2D::SetRadius(float radius) {
    if (radius_ == radius)
        return;
    radius_ = radius;
    ShapeChanged();
}

bool CircleCollider2D::OverlapPoint(glm::vec2 worldPoint) const {
    const glm::mat4 m = transform()->localToWorldMatrix();
    // Only the centre goes through the matrix, so unlike the box's test this needs no inverse.
    const glm::vec2 d = worldPoint - shape::Apply(m, offset());
    const float r = radius_ * shape::MaxScale(m);
    return d.x * d.x + d.y * d.y <= r * r;
}

void CircleCollider2D::AppendPieces(const glm::mat4& localToWorld,
                                    std::vector<ShapePiece2D>& out) const {
    ShapePiece2D p;
    p.kind = ShapePiece2D::Kind::Circle;
    p.points[0] = shape::Apply(localToWorld, offset());
    p.count = 1;
    p.radius = radius_ * shape::MaxScale(localToWorld);
    out.push_back(p);
}

}  // namespace platform
