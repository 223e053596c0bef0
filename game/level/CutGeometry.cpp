#include "game/level/CutGeometry.h"

#include <glm/geometric.hpp>

#include "platform/geometry/Polygon.h"

namespace game {
namespace {

using platform::Polygon;

/// Crossings closer than this to an end of the cut are the end itself (the fence it starts on,
/// or the neighbour that meets it at a snapped corner).
constexpr float END_TOLERANCE = CutGeometry::MIN_CLEARANCE * 0.1f;

glm::vec2 Flat(glm::vec3 p) {
    return {p.x, p.y};
}

/// The point of the fence nearest to `p`, taken as the fence's corner within SNAP_DISTANCE.
glm::vec2 OnFence(const Fence& fence, glm::vec3 p) {
    const glm::vec2 a = Flat(fence.point1), b = Flat(fence.point2);
    const glm::vec2 q = Polygon::NearestPointOnSegment(a, b, Flat(p));
    if (glm::distance(q, a) < CutGeometry::SNAP_DISTANCE)
        return a;
    if (glm::distance(q, b) < CutGeometry::SNAP_DISTANCE)
        return b;
    return q;
}

float DistanceToSegment(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    return glm::distance(p, Polygon::NearestPointOnSegment(a, b, p));
}

}  // namespace

std::vector<glm::vec2> CutGeometry::Corners(const FenceList& ring) {
    std::vector<glm::vec2> corners;
    corners.reserve(ring.size());
    for (const auto& fence : ring)
        if (fence)
            corners.push_back(Flat(fence->point1));
    return corners;
}

float CutGeometry::TrueArea(const FenceList& ring) {
    return Polygon::Area(Corners(ring));
}

std::optional<CutEnds> CutGeometry::Resolve(const FenceList& ring, const Fence* fence1,
                                            const Fence* fence2, glm::vec3 p1, glm::vec3 p2) {
    if (!fence1 || !fence2 || fence1 == fence2 || ring.size() < 3)
        return std::nullopt;
    bool found1 = false, found2 = false;
    for (const auto& fence : ring) {
        if (!fence)
            return std::nullopt;
        found1 = found1 || fence == fence1;
        found2 = found2 || fence == fence2;
    }
    if (!found1 || !found2)
        return std::nullopt;

    const glm::vec2 q1 = OnFence(*fence1, p1), q2 = OnFence(*fence2, p2);
    if (glm::distance(q1, q2) < MIN_CLEARANCE)
        return std::nullopt;
    const auto atAnEnd = [&](glm::vec2 p) {
        return glm::distance(p, q1) <= END_TOLERANCE || glm::distance(p, q2) <= END_TOLERANCE;
    };

    // Between its ends the line may meet the border nowhere, not even at a corner: then the
    // whole open line lies on one side of the border, and its midpoint tells which.
    const glm::vec2 mid = (q1 + q2) * 0.5f;
    for (const auto& fence : ring) {
        const glm::vec2 a = Flat(fence->point1), b = Flat(fence->point2);
        if (auto x = Polygon::SegmentIntersection(q1, q2, a, b); x && !atAnEnd(*x))
            return std::nullopt;
        if (!atAnEnd(a) && DistanceToSegment(q1, q2, a) < MIN_CLEARANCE)
            return std::nullopt;
        // A line along a fence meets it only from its first end on; its midpoint lies on it.
        if (DistanceToSegment(a, b, mid) < MIN_CLEARANCE)
            return std::nullopt;
    }
    if (!Polygon::Contains(Corners(ring), mid, 0.0f))
        return std::nullopt;
    return CutEnds{{q1, 0.0f}, {q2, 0.0f}};
}

}  // namespace game
