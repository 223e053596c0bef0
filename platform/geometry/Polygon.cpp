#include "platform/geometry/Polygon.h"

#include <algorithm>
#include <cmath>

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

bool Polygon::Contains(std::span<const glm::vec2> corners, glm::vec2 p, float tolerance) {
    const std::size_t n = corners.size();
    if (n < 3)
        return false;
    const double tol2 = static_cast<double>(tolerance) * tolerance;
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        glm::vec2 a = corners[j], b = corners[i];
        D2 d = Sub(p, NearestPointOnSegment(a, b, p));
        if (DotD(d, d) <= tol2)
            return true;
        // Crossing number along +x; the half-open rule counts a corner on the ray once.
        if ((a.y > p.y) != (b.y > p.y)) {
            double t = (static_cast<double>(p.y) - a.y) / (static_cast<double>(b.y) - a.y);
            double x = a.x + t * (static_cast<double>(b.x) - a.x);
            if (x > p.x)
                inside = !inside;
        }
    }
    return inside;
}

glm::vec2 Polygon::NearestPointOnSegment(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    D2 ab = Sub(b, a);
    double len2 = DotD(ab, ab);
    if (len2 <= 0.0)
        return a;
    double t = std::clamp(DotD(Sub(p, a), ab) / len2, 0.0, 1.0);
    return {static_cast<float>(a.x + t * ab.x), static_cast<float>(a.y + t * ab.y)};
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
