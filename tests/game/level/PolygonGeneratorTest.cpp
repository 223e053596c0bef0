/*
 * Checks the outlines PolygonGenerator makes without a level file, and the two helpers tested
 * beside them: the clockwise corner order and the area measure. Generate draws from the shared
 * random generator, so tests of random outlines seed it first. Its points lie in the x-z plane,
 * and Corners brings them back to two dimensions for the measuring code.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "game/level/PolygonGenerator.h"
#include "platform/base/Random.h"
#include "platform/geometry/Polygon.h"
#include "platform/geometry/Triangulator.h"

namespace game {
namespace {

std::vector<glm::vec2> Corners(const std::vector<glm::vec3>& outline) {
    std::vector<glm::vec2> out;
    for (glm::vec3 p : outline)
        out.push_back({p.x, p.z});
    return out;
}

// Sums the triangles of the triangulated outline, so it gives the area really covered, wherever
// the origin lies. Cross gives twice a triangle's signed area, hence the half and the absolute
// value.
float MeshArea(const std::vector<glm::vec2>& corners) {
    std::vector<int> tris = platform::Triangulator::Triangulate(corners);
    float sum = 0.0f;
    for (std::size_t k = 0; k < tris.size(); k += 3)
        sum += 0.5f * static_cast<float>(std::fabs(platform::Polygon::Cross(
                          corners[tris[k]], corners[tris[k + 1]], corners[tris[k + 2]])));
    return sum;
}

TEST(PolygonGeneratorTest, RandomOutlinesOverManySeeds) {
    int onSideX = 0, cornersSeen = 0;
    // Indexed by corner count, so it needs a slot 9; the size checks in the loop run before it is
    // used.
    std::vector<int> byCount(10, 0);
    // Starts at 5 because levels 3 and 4 have fixed outlines.
    for (int level = 5; level < 2005; ++level) {
        platform::Random::InitState(level + 1911);
        const std::vector<glm::vec3> outline = PolygonGenerator::Generate(level, 0, false);
        const std::vector<glm::vec2> c = Corners(outline);
        ASSERT_GE(c.size(), 4u) << level;
        ASSERT_LE(c.size(), 9u) << level;
        ++byCount[c.size()];
        for (std::size_t i = 0; i < c.size(); ++i) {
            ASSERT_EQ(outline[i].y, 0.0f);
            ASSERT_GE(c[i].x, -12.0f);
            ASSERT_LE(c[i].x, 12.0f);
            ASSERT_GE(c[i].y, -16.5f);
            ASSERT_LE(c[i].y, 18.0f);
            // An exact comparison works because clamped values are exactly 12 or -12.
            onSideX += std::fabs(c[i].x) == 12.0f;
            ++cornersSeen;
            for (std::size_t j = i + 1; j < c.size(); ++j)
                ASSERT_GE(glm::distance(c[i], c[j]), 1.0f) << level;
            // The step from the last corner to the first is left out, since the order by bearing
            // wraps around there and the comparison would turn the other way.
            if (i + 1 < c.size()) {
                ASSERT_EQ(ClockwiseComparer::IsClockwise(c[i], c[i + 1], {0, 0}), -1)
                    << "level " << level << " corner " << i;
            }
        }
        ASSERT_GT(PolygonGenerator::CalculateArea(c), 450.0f) << level;
        // Sorted by bearing around a point inside, the outline is simple and clockwise.
        ASSERT_LT(platform::Polygon::SignedArea(c), 0.0f) << level;
    }
    for (int n = 4; n <= 9; ++n)
        EXPECT_GT(byCount[n], 0) << n << " corners never drawn";
    // Clamping puts about a quarter of the x values on the sides.
    EXPECT_NEAR(static_cast<float>(onSideX) / static_cast<float>(cornersSeen), 0.25f, 0.08f);
}

TEST(PolygonGeneratorTest, SameSeedSameOutline) {
    platform::Random::InitState(7 + 1911);
    auto first = PolygonGenerator::Generate(7, 0, false);
    // The first call has moved the generator on, so the seed must be set again to get an equal
    // outline.
    platform::Random::InitState(7 + 1911);
    EXPECT_EQ(PolygonGenerator::Generate(7, 0, false), first);
}

TEST(PolygonGeneratorTest, LevelsThreeAndFourHaveFixedOutlinesOnEveryPool) {
    for (int pool : {0, 1, 3}) {
        auto three = PolygonGenerator::Generate(3, pool, true);  // no Levels/3 is shipped
        ASSERT_EQ(three.size(), 4u);
        EXPECT_EQ(three[0], glm::vec3(0, 0, -16));
        EXPECT_EQ(three[1], glm::vec3(-12.27267f, 0, -0.6429691f));
        auto four = PolygonGenerator::Generate(4, pool, false);
        ASSERT_EQ(four.size(), 5u);
        EXPECT_EQ(four[4], glm::vec3(-3.594248f, 0, 1.573427f)) << "the notch corner";
    }
}

TEST(PolygonGeneratorTest, ClockwiseComparerOrder) {
    const ClockwiseComparer cmp({0, 0});
    EXPECT_EQ(cmp.Compare({3, 4}, {3, 4}), 0);
    EXPECT_EQ(cmp.Compare({3, 4}, {3.000001f, 4}), 0) << "closer than 0.00001 is the same";
    EXPECT_EQ(cmp.Compare({1, 1}, {2, 2}), -1) << "same bearing: nearer first";
    EXPECT_EQ(cmp.Compare({2, 2}, {1, 1}), 1);

    std::vector<glm::vec2> pts{{1, 0}, {0, -1}, {0, 1}, {-1, 0}, {-0.001f, -1}};
    std::sort(pts.begin(), pts.end(), cmp);
    // The order starts just past straight down on the left side and runs over -x, +y and +x back
    // to straight down. That puts (-0.001, -1) first and (0, -1) last, although they nearly touch.
    const std::vector<glm::vec2> clockwise{{-0.001f, -1}, {-1, 0}, {0, 1}, {1, 0}, {0, -1}};
    EXPECT_EQ(pts, clockwise);

    ClockwiseComparer moved({10, 0});
    EXPECT_EQ(moved.origin(), glm::vec2(10, 0));
    moved.origin({0, 0});
    EXPECT_EQ(moved.Compare({-1, 0}, {0, 1}), -1);
    // The compass bearing starts at +y instead, so -x comes after it.
    EXPECT_EQ(PolygonGenerator::IsClockwise({-1, 0}, {0, 1}, {0, 0}), 1);
    EXPECT_EQ(PolygonGenerator::IsClockwise({0, 1}, {1, 0}, {0, 0}), -1);
    // Distance plays no part in this one, unlike in Compare, which puts the nearer point first.
    EXPECT_EQ(PolygonGenerator::IsClockwise({0, 1}, {0, 2}, {0, 0}), 0);
}

TEST(PolygonGeneratorTest, AreaMeasure) {
    EXPECT_EQ(PolygonGenerator::CalculateArea({}), 0.0f);
    const std::vector<glm::vec2> aroundOrigin{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    EXPECT_FLOAT_EQ(PolygonGenerator::CalculateArea(aroundOrigin), 4.0f);
    // A pool that does not hold the origin: the measure counts the triangles to the origin
    // without sign, so it is larger than the area the ground mesh covers.
    const std::vector<glm::vec2> offOrigin{{1, 1}, {3, 1}, {3, 3}, {1, 3}};
    // The sides make triangles of 1, 3, 3 and 1 with the origin, together 8. With signs, the near
    // two would count against the others, 3 + 3 - 1 - 1, which is the 4 of the mesh.
    EXPECT_FLOAT_EQ(PolygonGenerator::CalculateArea(offOrigin), 8.0f);
    EXPECT_FLOAT_EQ(MeshArea(offOrigin), 4.0f);
    // Winding does not matter.
    const std::vector<glm::vec2> reversed(offOrigin.rbegin(), offOrigin.rend());
    EXPECT_FLOAT_EQ(PolygonGenerator::CalculateArea(reversed), 8.0f);
}

}  // namespace
}  // namespace game
