#include "platform/geometry/Polygon.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace platform {
namespace {

struct D2 {
    double x, y;
};

D2 Sub(glm::vec2 a, glm::vec2 b) {
    return {static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y};
}
double CrossD(D2 a, D2 b) {
    return a.x * b.y - a.y * b.x;
}
double DotD(D2 a, D2 b) {
    return a.x * b.x + a.y * b.y;
}

// p is known to be collinear with a-b: is it within the segment's box?
bool WithinBox(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) && p.y >= std::min(a.y, b.y) &&
           p.y <= std::max(a.y, b.y);
}

// Within `distance` of segment a-b, in single precision.
bool NearSegment(glm::vec2 a, glm::vec2 b, glm::vec2 p, float distance) {
    const glm::vec2 ab = b - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0.0f ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const glm::vec2 d = a + t * ab - p;
    return d.x * d.x + d.y * d.y <= distance * distance;
}

bool Same(glm::vec2 a, glm::vec2 b) {
    D2 d = Sub(a, b);
    return DotD(d, d) < 1e-10;
}

}  // namespace

double Polygon::Cross(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return CrossD(Sub(b, a), Sub(c, a));
}

float Polygon::SignedArea(std::span<const glm::vec2> corners) {
    const std::size_t n = corners.size();
    if (n < 3)
        return 0.0f;
    // Relative to the first corner, so large coordinates do not swamp the sum.
    double sum = 0.0;
    for (std::size_t i = 1; i + 1 < n; ++i)
        sum += CrossD(Sub(corners[i], corners[0]), Sub(corners[i + 1], corners[0]));
    return static_cast<float>(0.5 * sum);
}

float Polygon::Area(std::span<const glm::vec2> corners) {
    return std::fabs(SignedArea(corners));
}

bool Polygon::Contains(std::span<const glm::vec2> corners, glm::vec2 p) {
    return ContainsOrNear(corners, p, EDGE_TOLERANCE);
}

bool Polygon::ContainsOrNear(std::span<const glm::vec2> corners, glm::vec2 p, float distance) {
    const std::size_t n = corners.size();
    if (n < 3)
        return false;
    distance = std::max(distance, EDGE_TOLERANCE);
    // One walk for both parts of the rule. Single precision is enough here: its rounding stays
    // well inside the edge tolerance for pool-sized coordinates, and a point near an edge is
    // settled by the distance test, whatever the crossing test would say.
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const glm::vec2 a = corners[j];
        const glm::vec2 b = corners[i];
        if ((b.y > p.y) != (a.y > p.y)) {
            const float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x)
                inside = !inside;
        }
        // The box test keeps the distance to most edges from being computed at all.
        // Plain comparisons: a corner that is not a number fails the distance test either way.
        if (p.x >= std::min(a.x, b.x) - distance && p.x <= std::max(a.x, b.x) + distance &&
            p.y >= std::min(a.y, b.y) - distance && p.y <= std::max(a.y, b.y) + distance &&
            NearSegment(a, b, p, distance))
            return true;
    }
    return inside;
}

bool Polygon::IsConvex(std::span<const glm::vec2> corners) {
    const std::size_t n = corners.size();
    if (n < 3)
        return false;
    int sign = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double turn = Cross(corners[i], corners[(i + 1) % n], corners[(i + 2) % n]);
        if (turn == 0.0)
            continue;
        const int s = turn > 0.0 ? 1 : -1;
        if (sign != 0 && s != sign)
            return false;
        sign = s;
    }
    return sign != 0;
}

glm::vec2 Polygon::NearestPointOnSegment(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    D2 ab = Sub(b, a);
    double len2 = DotD(ab, ab);
    if (len2 <= 0.0)
        return a;
    double t = std::clamp(DotD(Sub(p, a), ab) / len2, 0.0, 1.0);
    return {static_cast<float>(a.x + t * ab.x), static_cast<float>(a.y + t * ab.y)};
}

float Polygon::DistanceToSegment(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    return glm::distance(p, NearestPointOnSegment(a, b, p));
}

std::optional<glm::vec2> Polygon::SegmentIntersection(glm::vec2 a, glm::vec2 b, glm::vec2 c,
                                                      glm::vec2 d) {
    const double o1 = Cross(a, b, c), o2 = Cross(a, b, d);
    const double o3 = Cross(c, d, a), o4 = Cross(c, d, b);
    const bool straddleAB = (o1 < 0 && o2 > 0) || (o1 > 0 && o2 < 0);
    const bool straddleCD = (o3 < 0 && o4 > 0) || (o3 > 0 && o4 < 0);
    if (straddleAB && straddleCD) {
        double t = o3 / (o3 - o4);
        return glm::vec2{static_cast<float>(a.x + t * (static_cast<double>(b.x) - a.x)),
                         static_cast<float>(a.y + t * (static_cast<double>(b.y) - a.y))};
    }
    if (o1 == 0 && o2 == 0 && o3 == 0 && o4 == 0) {
        // Collinear (or points): overlap of the two parameter ranges along a-b.
        D2 r = Sub(b, a);
        double len2 = DotD(r, r);
        if (len2 == 0.0) {
            D2 s = Sub(d, c);
            if (DotD(s, s) == 0.0)
                return Same(a, c) ? std::optional<glm::vec2>(a) : std::nullopt;
            return WithinBox(c, d, a) ? std::optional<glm::vec2>(a) : std::nullopt;
        }
        double tc = DotD(Sub(c, a), r) / len2, td = DotD(Sub(d, a), r) / len2;
        double lo = std::max(0.0, std::min(tc, td)), hi = std::min(1.0, std::max(tc, td));
        if (lo > hi)
            return std::nullopt;
        if (lo == tc)
            return c;
        if (lo == td)
            return d;
        return a;
    }
    // One segment ends on the other.
    if (o1 == 0 && WithinBox(a, b, c))
        return c;
    if (o2 == 0 && WithinBox(a, b, d))
        return d;
    if (o3 == 0 && WithinBox(c, d, a))
        return a;
    if (o4 == 0 && WithinBox(c, d, b))
        return b;
    return std::nullopt;
}

bool Polygon::IsSimple(std::span<const glm::vec2> corners) {
    const std::size_t n = corners.size();
    if (n < 3 || SignedArea(corners) == 0.0f)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (Same(corners[i], corners[j]))
                return false;
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec2 a = corners[i], b = corners[(i + 1) % n], c = corners[(i + 2) % n];
        // Neighbouring edges may only share their corner: no folding back along a line.
        if (Cross(a, b, c) == 0 && DotD(Sub(b, a), Sub(c, b)) < 0)
            return false;
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue;  // the closing edge neighbours the first
            if (SegmentsIntersect(a, b, corners[j], corners[(j + 1) % n]))
                return false;
        }
    }
    return true;
}

}  // namespace platform
