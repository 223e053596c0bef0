/*
 * Turns one settable outline into what point tests and physics each need. A point test maps the
 * query into local space and runs on the stored corners, while AppendPieces works out world-space
 * pieces afresh from the same corners on each call. The setters store first and then notify the
 * base class, which is how the physics side learns that the shape or its presence has changed.
 */
#include "platform/physics/PolygonCollider2D.h"

#include <algorithm>

#include "platform/geometry/Polygon.h"
#include "platform/geometry/Triangulator.h"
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
    // Stored before the notification, because WantsWorld answers from this flag.
    pointTestOnly_ = only;
    WorldPresenceChanged();
}

bool PolygonCollider2D::OverlapPoint(glm::vec2 worldPoint) const {
    glm::vec2 local;
    // A point that cannot be mapped to local space counts as outside. The offset is taken off the
    // query here, where AppendPieces adds it to the corners.
    if (!WorldToLocal(worldPoint, local))
        return false;
    return Polygon::Contains(points_, local - offset());
}

void PolygonCollider2D::AppendPieces(const glm::mat4& localToWorld,
                                     std::vector<ShapePiece2D>& out) const {
    // Scratch buffers, one per thread, that keep their capacity between calls.
    static thread_local std::vector<glm::vec2> world;
    static thread_local std::vector<int> triangles;
    world.clear();
    for (glm::vec2 p : points_)
        world.push_back(shape::Apply(localToWorld, p + offset()));
    if (world.size() < 3)
        return;
    // Measured on the transformed corners, so a mirroring scale, which reverses the winding, is
    // already accounted for.
    const bool clockwise = Polygon::SignedArea(world) < 0.0f;
    if (world.size() <= static_cast<std::size_t>(ShapePiece2D::MAX_POINTS) &&
        Polygon::IsConvex(world)) {
        if (clockwise)
            std::reverse(world.begin(), world.end());
        ShapePiece2D p;
        p.kind = ShapePiece2D::Kind::Polygon;
        p.count = static_cast<int>(world.size());
        std::copy(world.begin(), world.end(), p.points.begin());
        out.push_back(p);
        return;
    }
    // The triangles turn like the outline; physics wants them counter-clockwise.
    Triangulator::Triangulate(world, triangles);
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        ShapePiece2D p;
        p.kind = ShapePiece2D::Kind::Polygon;
        p.count = 3;
        p.points[0] = world[static_cast<std::size_t>(triangles[i])];
        // Swapping the last two corners reverses a clockwise triangle: corners 0, 1, 2 go out as
        // 0, 2, 1.
        p.points[1] = world[static_cast<std::size_t>(triangles[clockwise ? i + 2 : i + 1])];
        p.points[2] = world[static_cast<std::size_t>(triangles[clockwise ? i + 1 : i + 2])];
        out.push_back(p);
    }
}

}  // namespace platform
