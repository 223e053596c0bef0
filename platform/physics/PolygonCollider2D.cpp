#include "platform/physics/PolygonCollider2D.h"

#include <algorithm>

#include "platform/physics/PolygonMath.h"
#include "platform/physics/ShapeMath.h"
#include "platform/scene/Transform.h"

namespace platform {

PolygonCollider2D::PolygonCollider2D()
    : points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {}

void PolygonCollider2D::SetPath(std::span<const glm::vec2> points) {
    points_.assign(points.begin(), points.end());
    ShapeChanged();
}

void PolygonCollider2D::SetPointTestOnly(bool only) {
    if (pointTestOnly_ == only)
        return;
    pointTestOnly_ = only;
    WorldPresenceChanged();
}

bool PolygonCollider2D::OverlapPoint(glm::vec2 worldPoint) const {
    glm::vec2 local;
    if (!WorldToLocal(worldPoint, local))
        return false;
    return polygon::Contains(points_, local - offset());
}

void PolygonCollider2D::AppendPieces(const glm::mat4& localToWorld,
                                     std::vector<ShapePiece2D>& out) const {
    static thread_local std::vector<glm::vec2> world;
    static thread_local std::vector<std::array<glm::vec2, 3>> triangles;
    world.clear();
    for (glm::vec2 p : points_)
        world.push_back(shape::Apply(localToWorld, p + offset()));
    if (world.size() < 3)
        return;
    if (world.size() <= static_cast<std::size_t>(ShapePiece2D::MAX_POINTS) &&
        polygon::IsConvex(world)) {
        if (polygon::SignedArea2(world) < 0.0f)
            std::reverse(world.begin(), world.end());
        ShapePiece2D p;
        p.kind = ShapePiece2D::Kind::Polygon;
        p.count = static_cast<int>(world.size());
        std::copy(world.begin(), world.end(), p.points.begin());
        out.push_back(p);
        return;
    }
    polygon::Triangulate(world, triangles);
    for (const auto& t : triangles) {
        ShapePiece2D p;
        p.kind = ShapePiece2D::Kind::Polygon;
        p.count = 3;
        std::copy(t.begin(), t.end(), p.points.begin());
        out.push_back(p);
    }
}

}  // namespace platform
