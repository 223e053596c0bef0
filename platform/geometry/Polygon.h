#pragma once
// The one polygon library of the engine: area, winding, convexity, point inside, nearest points
// and segment crossings (Triangulator.h cuts polygons into triangles). A polygon is its corners
// in order (either winding), closed from the last corner back to the first. Coordinates are
// world units; x to the right, y upwards, so a positive signed area means counter-clockwise.
// Orientation tests and areas are taken in double precision, the point test in single.
//
// Points on the outline: the outline belongs to the polygon. A point within EDGE_TOLERANCE of an
// edge or a corner is inside; any other point is inside when a ray from it along +x crosses the
// outline an odd number of times, a corner that lies on the ray counting as below it (the
// half-open rule), so no crossing is counted twice. Every point test of the engine and the game
// (colliders, the cut, ball release, the player bot) uses this one rule.

#include <optional>
#include <span>

#include <glm/vec2.hpp>

namespace platform {

struct Polygon final {
    /// Points closer than this to the outline lie on it, and so inside. Units.
    static constexpr float EDGE_TOLERANCE = 1e-5f;

    /// Twice the signed area of the triangle (a, b, c): positive when a, b, c turn
    /// counter-clockwise, 0 when they are collinear.
    static double Cross(glm::vec2 a, glm::vec2 b, glm::vec2 c);

    /// Shoelace area: positive for counter-clockwise corners, negative for clockwise, 0 for
    /// fewer than three corners. Units are world units squared.
    static float SignedArea(std::span<const glm::vec2> corners);
    static float Area(std::span<const glm::vec2> corners);

    /// True when `p` lies inside the polygon or on its outline, by the rule above. Any simple
    /// outline, concave included, in either winding; false for fewer than three corners.
    /// Allocates nothing; O(n).
    static bool Contains(std::span<const glm::vec2> corners, glm::vec2 p);
    /// The same test for the polygon grown by `distance` (at least EDGE_TOLERANCE): inside, or
    /// within `distance` of the outline. For rounded shapes and for checks with a margin.
    static bool ContainsOrNear(std::span<const glm::vec2> corners, glm::vec2 p, float distance);

    /// True for a convex outline in either winding: every corner turns the same way, straight
    /// corners allowed. False for fewer than three corners or no turn at all.
    static bool IsConvex(std::span<const glm::vec2> corners);

    /// The point of segment a-b nearest to `p` (a itself when the segment has no length).
    static glm::vec2 NearestPointOnSegment(glm::vec2 a, glm::vec2 b, glm::vec2 p);
    /// Distance from `p` to segment a-b. Units.
    static float DistanceToSegment(glm::vec2 a, glm::vec2 b, glm::vec2 p);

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
