#pragma once
// Plain 2D polygon helpers. A polygon is its corners in order (either winding), closed from the
// last corner back to the first. Coordinates are world units; x to the right, y upwards, so a
// positive signed area means counter-clockwise. Sums and products are taken in double precision.

#include <optional>
#include <span>

#include <glm/vec2.hpp>

namespace platform {

struct Polygon final {
    /// Twice the signed area of the triangle (a, b, c): positive when a, b, c turn
    /// counter-clockwise, 0 when they are collinear.
    static double Cross(glm::vec2 a, glm::vec2 b, glm::vec2 c);

    /// Shoelace area: positive for counter-clockwise corners, negative for clockwise, 0 for
    /// fewer than three corners. Units are world units squared.
    static float SignedArea(std::span<const glm::vec2> corners);
    static float Area(std::span<const glm::vec2> corners);

    /// True when `p` lies inside the polygon or within `tolerance` of one of its edges (edges
    /// and corners count as inside). False for fewer than three corners.
    static bool Contains(std::span<const glm::vec2> corners, glm::vec2 p, float tolerance = 1e-5f);

    /// The point of segment a-b nearest to `p` (a itself when the segment has no length).
    static glm::vec2 NearestPointOnSegment(glm::vec2 a, glm::vec2 b, glm::vec2 p);

    /// Where segments a-b and c-d meet, ends included, or nothing. Overlapping collinear
    /// segments meet at the first point of their overlap seen from a.
    static std::optional<glm::vec2> SegmentIntersection(glm::vec2 a, glm::vec2 b, glm::vec2 c,
                                                        glm::vec2 d);
    static bool SegmentsIntersect(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
        return SegmentIntersection(a, b, c, d).has_value();
    }

    /// True for a simple polygon: at least three corners, no repeated corner, no two edges
    /// that touch other than neighbours at their shared corner, and no edge that folds back
    /// onto its neighbour. O(n^2); meant for checking outlines, not for every frame.
    static bool IsSimple(std::span<const glm::vec2> corners);
};

}  // namespace platform
