/*
 * Answers point, winding and convexity questions about plane outlines and cuts them into triangles
 * by ear clipping. Nearly all of it rests on the sign of Cross, which tells on which side of a
 * line a point lies. Triangulate first tidies the outline into a counter-clockwise ring, then
 * removes one corner per pass until three are left. The ring is a per-thread scratch buffer, so
 * threads do not disturb each other.
 */
#include "platform/physics/PolygonMath.h"

#include <cmath>

namespace platform::polygon {
namespace {

// Twice the signed area of the triangle o, a, b, positive when b lies to the left of the line from
// o to a. For o (0, 0), a (1, 0), b (0, 1) it is 1.
float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Projects p onto the segment, clamps the result to its ends and compares squared distances, which
// needs no root. A segment of zero length gives t = 0 and so becomes a distance test against a.
bool OnSegment(glm::vec2 a, glm::vec2 b, glm::vec2 p, float tolerance) {
    const glm::vec2 ab = b - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0.0f ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const glm::vec2 d = a + t * ab - p;
    return d.x * d.x + d.y * d.y <= tolerance * tolerance;
}

// Inside or on the boundary of a counter-clockwise triangle.
bool InTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 p) {
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

}  // namespace

// Shoelace sum, with j trailing i by one corner so that the closing edge comes first. A
// counter-clockwise unit square gives 2; an empty outline gives 0 because the loop never runs.
float SignedArea2(std::span<const glm::vec2> points) {
    float sum = 0.0f;
    const std::size_t n = points.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++)
        sum += points[j].x * points[i].y - points[i].x * points[j].y;
    return sum;
}

bool Contains(std::span<const glm::vec2> points, glm::vec2 p, float edgeTolerance) {
    const std::size_t n = points.size();
    if (n < 3)
        return false;
    // Crossing number, with a boundary check folded into the same walk so that points on an
    // edge count as inside whatever the rounding of the crossing test says.
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const glm::vec2 a = points[j];
        const glm::vec2 b = points[i];
        // Comparing both ends with the same strict test counts a corner at exactly p.y once, not
        // twice. It also ensures b.y differs from a.y, so the division below cannot be by zero.
        if ((b.y > p.y) != (a.y > p.y)) {
            const float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x)
                inside = !inside;
        }
        // A cheap box around the edge, widened by the tolerance, spares most edges the projection
        // in OnSegment.
        const float minX = std::fmin(a.x, b.x) - edgeTolerance;
        const float maxX = std::fmax(a.x, b.x) + edgeTolerance;
        const float minY = std::fmin(a.y, b.y) - edgeTolerance;
        const float maxY = std::fmax(a.y, b.y) + edgeTolerance;
        if (p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY &&
            OnSegment(a, b, p, edgeTolerance))
            return true;
    }
    return inside;
}

bool IsConvex(std::span<const glm::vec2> points) {
    const std::size_t n = points.size();
    if (n < 3)
        return false;
    // Turn direction seen so far, 0 until the first real corner. An outline whose corners are all
    // collinear leaves it at 0 and is reported as not convex.
    int sign = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const float c = Cross(points[i], points[(i + 1) % n], points[(i + 2) % n]);
        if (c == 0.0f)
            continue;
        const int s = c > 0.0f ? 1 : -1;
        if (sign != 0 && s != sign)
            return false;
        sign = s;
    }
    return sign != 0;
}

void Triangulate(std::span<const glm::vec2> points, std::vector<std::array<glm::vec2, 3>>& out) {
    out.clear();
    // Working ring, counter-clockwise, without repeated corners.
    static thread_local std::vector<glm::vec2> ring;
    ring.clear();
    for (glm::vec2 p : points) {
        if (!ring.empty()) {
            const glm::vec2 d = p - ring.back();
            // Compares a squared length, so corners closer than 1e-6 units to the last one kept
            // are merged.
            if (d.x * d.x + d.y * d.y < 1e-12f)
                continue;
        }
        ring.push_back(p);
    }
    // The loop above only compares neighbours, so an outline that repeats its first corner at the
    // end is closed here.
    while (ring.size() > 1) {
        const glm::vec2 d = ring.front() - ring.back();
        if (d.x * d.x + d.y * d.y >= 1e-12f)
            break;
        ring.pop_back();
    }
    if (ring.size() < 3)
        return;
    // InTriangle and the tests for a positive cross below hold only for a counter-clockwise ring.
    if (SignedArea2(ring) < 0.0f) {
        for (std::size_t i = 0, j = ring.size() - 1; i < j; ++i, --j)
            std::swap(ring[i], ring[j]);
    }

    // Ear clipping, O(n^2): the outlines here have tens of corners, not thousands.
    while (ring.size() > 3) {
        const std::size_t n = ring.size();
        // The value n means that no ear has been found yet; it also keeps the search loop going.
        std::size_t ear = n;
        std::size_t flattest = 0;
        float flattestCross = INFINITY;
        for (std::size_t i = 0; i < n && ear == n; ++i) {
            const glm::vec2 a = ring[(i + n - 1) % n];
            const glm::vec2 b = ring[i];
            const glm::vec2 c = ring[(i + 1) % n];
            const float cross = Cross(a, b, c);
            if (std::fabs(cross) < flattestCross) {
                flattestCross = std::fabs(cross);
                flattest = i;
            }
            if (cross <= 0.0f)
                continue;  // reflex or collinear corner
            bool blocked = false;
            for (std::size_t k = 0; k < n && !blocked; ++k) {
                if (k == i || k == (i + n - 1) % n || k == (i + 1) % n)
                    continue;
                const glm::vec2 p = ring[k];
                if (p == a || p == b || p == c)
                    continue;  // a corner touching itself in a pinched outline
                blocked = InTriangle(a, b, c, p);
            }
            if (!blocked)
                ear = i;
        }
        // Collinear corners add nothing; a ring with no ear (self-intersecting) loses its
        // flattest corner so that the loop always ends.
        const std::size_t cut = ear != n ? ear : flattest;
        const glm::vec2 a = ring[(cut + n - 1) % n];
        const glm::vec2 b = ring[cut];
        const glm::vec2 c = ring[(cut + 1) % n];
        if (ear != n)
            out.push_back({a, b, c});
        // One corner goes per pass whether or not a triangle was added. A square 0, 1, 2, 3 emits
        // (3, 0, 1) first and leaves 1, 2, 3 for the step after the loop.
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(cut));
    }
    // The last three corners may have ended up flat or reversed, in which case they add no
    // triangle.
    if (Cross(ring[0], ring[1], ring[2]) > 0.0f)
        out.push_back({ring[0], ring[1], ring[2]});
}

}  // namespace platform::polygon
