/*
 * Checks the plane geometry helpers with small outlines whose answers can be worked out by hand.
 * Most tests walk a table of cases and print the case's name or point on failure. The L shape is
 * shared by several of them because its inner corner separates a true polygon test from one that
 * only handles convex shapes or bounding boxes. Outlines are also passed in reverse where the
 * winding must not matter, and with too few corners to enclose anything.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/geometry/Polygon.h"

namespace platform {
namespace {

using Outline = std::vector<glm::vec2>;

// An L: the square (0..4, 0..4) without its upper right quarter (2..4, 2..4).
const Outline kL{{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};

TEST(PolygonTest, SignedAreaFollowsTheWinding) {
    // The full square has 16 and the missing quarter 4, which leaves 12. Counter-clockwise is
    // positive.
    EXPECT_FLOAT_EQ(Polygon::SignedArea(kL), 12.0f);
    Outline cw(kL.rbegin(), kL.rend());
    EXPECT_FLOAT_EQ(Polygon::SignedArea(cw), -12.0f);
    EXPECT_FLOAT_EQ(Polygon::Area(cw), 12.0f);
    EXPECT_EQ(Polygon::SignedArea(Outline{{0, 0}, {1, 1}}), 0.0f);
    // Far from the origin, products of the coordinates are about 1e10, where neighbouring floats
    // lie 1024 apart. A sum over such raw products would lose the half unit that is expected here.
    EXPECT_FLOAT_EQ(Polygon::Area(Outline{{1e5f, 1e5f}, {1e5f + 1, 1e5f}, {1e5f, 1e5f + 1}}), 0.5f);
}

TEST(PolygonTest, ContainsCountsEdgesAndCornersAsInside) {
    struct Case {
        glm::vec2 p;
        bool inside;
    };
    // The point (3, 3) is inside the bounding box but in the missing quarter, and (2.5, 2.01) is
    // just above the edge of that notch.
    const Case cases[] = {
        {{1, 1}, true},         {{3, 1}, true},      {{1, 3}, true},       {{3, 3}, false},
        {{0, 0}, true},         {{2, 2}, true},      {{4, 1}, true},       {{3, 2}, true},
        {{2, 3}, true},         {{4.01f, 1}, false}, {{-1, 2}, false},     {{5, 2}, false},
        {{2.5f, 2.01f}, false}, {{1, 4}, true},      {{-0.01f, 4}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Polygon::Contains(kL, c.p), c.inside) << c.p.x << ", " << c.p.y;
    // Two corners enclose nothing, so even a point lying on the line between them is outside.
    EXPECT_FALSE(Polygon::Contains(Outline{{0, 0}, {1, 0}}, {0.5f, 0}));
}

TEST(PolygonTest, TheOutlineBelongsToThePolygonWithinATolerance) {
    // Points closer than 1e-5 to the outline lie on it, in either winding.
    struct Case {
        const char* what;
        glm::vec2 p;
        bool inside;
    };
    // The last two rows have the same height as the notch edge and its corners, where a count of
    // ray crossings can easily go wrong by one.
    const Case cases[] = {
        {"on an edge", {4, 1}, true},
        {"on a corner", {4, 2}, true},
        {"on the inner corner", {2, 2}, true},
        {"just inside", {3.9999f, 1}, true},
        {"just outside, within the tolerance", {4.000005f, 1}, true},
        {"just outside", {4.00002f, 1}, false},
        {"just outside a corner", {4.00002f, 2.00002f}, false},
        {"just outside the inner corner", {2.00002f, 2.00002f}, false},
        {"a ray through two corners", {1, 2}, true},
        {"a ray along an edge, from outside", {-1, 2}, false},
    };
    const Outline cw(kL.rbegin(), kL.rend());
    for (const Case& c : cases) {
        EXPECT_EQ(Polygon::Contains(kL, c.p), c.inside) << c.what;
        EXPECT_EQ(Polygon::Contains(cw, c.p), c.inside) << c.what << ", clockwise";
    }
    // The nearest edge is at x = 4, so this point is exactly 0.5 away and still counts, while 4.6
    // does not.
    EXPECT_TRUE(Polygon::ContainsOrNear(kL, {4.5f, 1}, 0.5f)) << "grown by half a unit";
    EXPECT_FALSE(Polygon::ContainsOrNear(kL, {4.6f, 1}, 0.5f));
    EXPECT_FALSE(Polygon::ContainsOrNear(kL, {4.00002f, 1}, 0.0f)) << "never below the tolerance";
    EXPECT_TRUE(Polygon::ContainsOrNear(kL, {4.000005f, 1}, 0.0f));
}

TEST(PolygonTest, Convexity) {
    const Outline square{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    EXPECT_TRUE(Polygon::IsConvex(square));
    EXPECT_TRUE(Polygon::IsConvex(Outline(square.rbegin(), square.rend())));
    // The corner at (1, 0) doesn't turn at all. That is allowed as long as other corners turn, and
    // all the turns go the same way.
    EXPECT_TRUE(Polygon::IsConvex(Outline{{0, 0}, {1, 0}, {2, 0}, {2, 2}})) << "straight corner";
    EXPECT_FALSE(Polygon::IsConvex(kL));
    EXPECT_FALSE(Polygon::IsConvex(Outline{{0, 0}, {1, 0}, {2, 0}})) << "no turn";
    EXPECT_FALSE(Polygon::IsConvex(Outline{{0, 0}, {1, 0}}));
}

TEST(PolygonTest, SegmentIntersection) {
    struct Case {
        const char* name;
        glm::vec2 a, b, c, d;
        bool meet;
        glm::vec2 at;
    };
    // The overlap of the collinear pair runs from x = 3 to x = 4, and the point expected is the
    // second segment's end at 3. The parallel pair is only 1e-4 apart and must still not meet. In
    // the last row the first segment has no length and acts as a point.
    const Case cases[] = {
        {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, {1, 1}},
        {"apart", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false, {}},
        {"parallel", {0, 0}, {2, 0}, {0, 1e-4f}, {2, 1e-4f}, false, {}},
        {"end on the other", {0, 0}, {2, 0}, {1, 0}, {1, 5}, true, {1, 0}},
        {"shared end", {0, 0}, {2, 0}, {2, 0}, {3, 3}, true, {2, 0}},
        {"would cross if longer", {0, 0}, {1, 0}, {2, -1}, {2, 1}, false, {}},
        {"collinear overlap", {0, 0}, {4, 0}, {6, 0}, {3, 0}, true, {3, 0}},
        {"collinear apart", {0, 0}, {1, 0}, {2, 0}, {3, 0}, false, {}},
        {"point on segment", {1, 1}, {1, 1}, {0, 0}, {2, 2}, true, {1, 1}},
    };
    for (const Case& c : cases) {
        auto hit = Polygon::SegmentIntersection(c.a, c.b, c.c, c.d);
        ASSERT_EQ(hit.has_value(), c.meet) << c.name;
        if (hit) {
            EXPECT_NEAR(hit->x, c.at.x, 1e-5f) << c.name;
            EXPECT_NEAR(hit->y, c.at.y, 1e-5f) << c.name;
        }
        // Swapping the two segments must not change whether they meet.
        EXPECT_EQ(Polygon::SegmentsIntersect(c.c, c.d, c.a, c.b), c.meet) << c.name;
    }
}

TEST(PolygonTest, NearestPointOnSegment) {
    const glm::vec2 a{0, 0}, b{4, 0};
    EXPECT_EQ(Polygon::NearestPointOnSegment(a, b, {1, 3}), glm::vec2(1, 0));
    // The foot of the perpendicular would lie at x = -2, before the segment begins, so the result
    // is held at the near end.
    EXPECT_EQ(Polygon::NearestPointOnSegment(a, b, {-2, 1}), a);
    EXPECT_EQ(Polygon::NearestPointOnSegment(a, b, {9, -1}), b);
    // A segment without length has no direction to project on, and its only point is the answer.
    EXPECT_EQ(Polygon::NearestPointOnSegment(a, a, {9, -1}), a);
    EXPECT_FLOAT_EQ(Polygon::DistanceToSegment(a, b, {1, 3}), 3.0f);
    // The nearest point is the end (4, 0), so the distance is that of a 3-4-5 triangle.
    EXPECT_FLOAT_EQ(Polygon::DistanceToSegment(a, b, {7, 4}), 5.0f);
}

TEST(PolygonTest, IsSimple) {
    struct Case {
        const char* name;
        Outline outline;
        bool simple;
    };
    // The bow tie's first and third edges cross at (1, 1). In "touches itself" the corner (2, 0)
    // lies on the first edge without crossing it, which already counts as not simple. In "flat"
    // the closing edge runs back over the other two.
    const Case cases[] = {
        {"L", kL, true},
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, true},
        {"collinear corner", {{0, 0}, {1, 0}, {2, 0}, {2, 2}}, true},
        {"bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, false},
        {"repeated corner", {{0, 0}, {1, 0}, {1, 0}, {0, 1}}, false},
        {"folds back", {{0, 0}, {2, 0}, {1, 0}, {1, 1}}, false},
        {"touches itself", {{0, 0}, {4, 0}, {4, 4}, {2, 0.0f}, {0, 4}}, false},
        {"flat", {{0, 0}, {1, 0}, {2, 0}}, false},
        {"two corners", {{0, 0}, {1, 0}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Polygon::IsSimple(c.outline), c.simple) << c.name;
}

}  // namespace
}  // namespace platform
