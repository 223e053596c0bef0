#include "game/level/CutGeometry.h"

#include <glm/geometric.hpp>

#include "platform/geometry/Polygon.h"

namespace game {
namespace {

using platform::Polygon;

/// Crossings closer than this to an end of the cut are the end itself (the fence it starts on,
/// or the neighbour that meets it at a snapped corner).
constexpr float END_TOLERANCE = CutGeometry::MIN_CLEARANCE * 0.1f;

/// The point of fence a-b nearest to `p`, taken as the fence's corner within SNAP_DISTANCE.
glm::vec2 OnFence(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    const glm::vec2 q = Polygon::NearestPointOnSegment(a, b, p);
    if (glm::distance(q, a) < CutGeometry::SNAP_DISTANCE)
        return a;
    if (glm::distance(q, b) < CutGeometry::SNAP_DISTANCE)
        return b;
    return q;
}

glm::vec3 InPlane(glm::vec2 p) {
    return {p, 0.0f};
}
glm::vec3 InPlane(glm::vec3 p) {
    return p;
}

template <typename Corner>
float Measure(std::span<const Corner> corners) {
    const std::size_t n = corners.size();
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 a = InPlane(corners[i]);
        const glm::vec3 b = InPlane(corners[i == 0 ? n - 1 : i - 1]);
        sum += glm::length(glm::cross(a, b));
    }
    return static_cast<float>(sum * 0.5);
}

}  // namespace

std::vector<glm::vec2> CutGeometry::Corners(const FenceList& ring) {
    std::vector<glm::vec2> corners;
    corners.reserve(ring.size());
    for (const auto& fence : ring)
        if (fence)
            corners.emplace_back(fence->point1.x, fence->point1.y);
    return corners;
}

float CutGeometry::TrueArea(const FenceList& ring) {
    return Polygon::Area(Corners(ring));
}

float CutGeometry::AreaMeasure(std::span<const glm::vec2> corners) {
    return Measure(corners);
}

float CutGeometry::AreaMeasure(std::span<const glm::vec3> corners) {
    return Measure(corners);
}

std::optional<CutEnds> CutGeometry::Resolve(std::span<const glm::vec2> corners, std::size_t fence1,
                                            std::size_t fence2, glm::vec2 p1, glm::vec2 p2) {
    const std::size_t n = corners.size();
    if (n < 3 || fence1 >= n || fence2 >= n || fence1 == fence2)
        return std::nullopt;
    const auto corner = [&](std::size_t k) { return corners[k < n ? k : k - n]; };

    const glm::vec2 q1 = OnFence(corner(fence1), corner(fence1 + 1), p1);
    const glm::vec2 q2 = OnFence(corner(fence2), corner(fence2 + 1), p2);
    if (glm::distance(q1, q2) < MIN_CLEARANCE)
        return std::nullopt;
    const auto atAnEnd = [&](glm::vec2 p) {
        return glm::distance(p, q1) <= END_TOLERANCE || glm::distance(p, q2) <= END_TOLERANCE;
    };

    // Between its ends the line may meet the border nowhere, not even at a corner: then the
    // whole open line lies on one side of the border, and its midpoint tells which.
    const glm::vec2 mid = (q1 + q2) * 0.5f;
    for (std::size_t k = 0; k < n; ++k) {
        const glm::vec2 a = corner(k), b = corner(k + 1);
        if (auto x = Polygon::SegmentIntersection(q1, q2, a, b); x && !atAnEnd(*x))
            return std::nullopt;
        if (!atAnEnd(a) && Polygon::DistanceToSegment(q1, q2, a) < MIN_CLEARANCE)
            return std::nullopt;
        // A line along a fence meets it only from its first end on; its midpoint lies on it.
        if (Polygon::DistanceToSegment(a, b, mid) < MIN_CLEARANCE)
            return std::nullopt;
    }
    // The midpoint keeps MIN_CLEARANCE from every fence, so the edge rule cannot decide here.
    if (!Polygon::Contains(corners, mid))
        return std::nullopt;
    return CutEnds{InPlane(q1), InPlane(q2)};
}

}  // namespace game
