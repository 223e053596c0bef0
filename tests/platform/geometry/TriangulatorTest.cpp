#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/base/Random.h"
#include "platform/geometry/Polygon.h"
#include "platform/geometry/Triangulator.h"

namespace platform {
namespace {

using Outline = std::vector<glm::vec2>;

float Uniform(RandomState& rng, float lo, float hi) {
    return lo + (hi - lo) * rng.NextFloat01();
}

// Corners at sorted random bearings and random distances from the centre: deep spikes and
// notches, always simple.
Outline Star(RandomState& rng, int n) {
    // Jittered even bearings keep every gap below half a turn, so the outline stays simple.
    std::vector<float> angles;
    const float step = 6.2831853f / static_cast<float>(n);
    for (int i = 0; i < n; ++i)
        angles.push_back(step * (static_cast<float>(i) + Uniform(rng, 0.0f, 0.9f)));
    Outline out;
    for (float a : angles) {
        float r = Uniform(rng, 1.0f, 20.0f);
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

// A box with rectangular notches cut into its bottom and top edges (a comb when there are many),
// with collinear corners along the edges and some corners repeated. Not star-shaped.
Outline Notched(RandomState& rng) {
    const int teeth = 1 + static_cast<int>(rng.NextU32() % 12);
    const float w = 24.0f / static_cast<float>(2 * teeth + 1);
    Outline out{{-12.0f, -16.0f}};
    for (int t = 0; t < teeth; ++t) {  // bottom edge, left to right, notches upwards
        float x0 = -12.0f + w * static_cast<float>(2 * t + 1);
        float depth = Uniform(rng, 0.5f, 15.0f);
        out.push_back({x0, -16.0f});
        out.push_back({x0, -16.0f + depth});
        out.push_back({x0 + w, -16.0f + depth});
        out.push_back({x0 + w, -16.0f});
    }
    out.push_back({12.0f, -16.0f});
    out.push_back({12.0f, 1.0f});  // collinear corner on the right edge
    out.push_back({12.0f, 18.0f});
    for (int t = teeth - 1; t >= 0; --t) {  // top edge, right to left, notches downwards
        float x0 = -12.0f + w * static_cast<float>(2 * t + 1);
        float depth = Uniform(rng, 0.5f, 15.0f);
        out.push_back({x0 + w, 18.0f});
        out.push_back({x0 + w, 18.0f - depth});
        out.push_back({x0, 18.0f - depth});
        out.push_back({x0, 18.0f});
    }
    out.push_back({-12.0f, 18.0f});
    // Repeat a few corners in place.
    for (int k = 0; k < 3; ++k) {
        auto at = out.begin() + static_cast<long>(rng.NextU32() % out.size());
        out.insert(at, *at);
    }
    return out;
}

// A thick spiral arm: long, thin and far from star-shaped.
Outline Spiral(RandomState& rng) {
    const int steps = 20 + static_cast<int>(rng.NextU32() % 60);
    const float turns = Uniform(rng, 0.8f, 2.2f), width = Uniform(rng, 0.6f, 2.0f);
    Outline outer, inner;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        float a = t * turns * 6.2831853f, r = 2.0f + 4.0f * a;
        outer.push_back({(r + width) * std::cos(a), (r + width) * std::sin(a)});
        inner.push_back({r * std::cos(a), r * std::sin(a)});
    }
    Outline out = outer;
    out.insert(out.end(), inner.rbegin(), inner.rend());
    return out;
}

Outline Reversed(Outline o) {
    std::reverse(o.begin(), o.end());
    return o;
}

// Every index valid, every triangle wound like the outline and inside it, and the triangles'
// areas summing to the outline's area.
void ExpectCovers(const Outline& outline, const std::vector<int>& tris, const std::string& what,
                  bool checkInside = true) {
    ASSERT_EQ(tris.size() % 3, 0u) << what;
    const double area = Polygon::SignedArea(outline);
    double sum = 0.0;
    for (std::size_t k = 0; k < tris.size(); k += 3) {
        for (std::size_t j = 0; j < 3; ++j) {
            ASSERT_GE(tris[k + j], 0) << what;
            ASSERT_LT(tris[k + j], static_cast<int>(outline.size())) << what;
        }
        glm::vec2 a = outline[tris[k]], b = outline[tris[k + 1]], c = outline[tris[k + 2]];
        double twice = Polygon::Cross(a, b, c);
        ASSERT_GT(twice * area, 0.0) << what << ": triangle " << k / 3 << " wound against";
        ASSERT_TRUE(!checkInside || Polygon::ContainsOrNear(outline, (a + b + c) / 3.0f, 1e-3f))
            << what << ": triangle " << k / 3 << " lies outside";
        sum += 0.5 * twice;
    }
    EXPECT_NEAR(sum, area, 1e-4 * std::fabs(area) + 1e-6) << what;
    EXPECT_LE(tris.size() / 3, outline.size() - 2) << what;
}

TEST(TriangulatorTest, GeneratedOutlinesAreCoveredExactly) {
    RandomState rng(20240611u);
    for (int i = 0; i < 3000; ++i) {
        const int kind = i % 3;
        Outline o = kind == 0 ? Star(rng, 4 + static_cast<int>(rng.NextU32() % 300))
                              : (kind == 1 ? Notched(rng) : Spiral(rng));
        if (i % 2)
            o = Reversed(o);
        const std::string what = "outline " + std::to_string(i) + " (" + std::to_string(o.size()) +
                                 " corners, kind " + std::to_string(kind) + ")";
        // The generators themselves are checked on a sample; kind 1 repeats corners on purpose.
        if (i % 10 == 0 && kind != 1) {
            ASSERT_TRUE(Polygon::IsSimple(o)) << what;
        }
        ExpectCovers(o, Triangulator::Triangulate(o), what, i % 4 == 0);
        if (HasFailure())
            return;
    }
}

TEST(TriangulatorTest, NastyOutlines) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Outline outline;
        float area;  // expected; 0 means an empty result, -1 the shoelace area
    };
    const Case cases[] = {
        {"empty", {}, 0},
        {"one corner", {{1, 1}}, 0},
        {"two corners", {{0, 0}, {1, 0}}, 0},
        {"three times the same corner", {{2, 2}, {2, 2}, {2, 2}}, 0},
        {"two distinct corners repeated", {{0, 0}, {0, 0}, {1, 1}, {1, 1}, {0, 0}}, 0},
        {"collinear corners", {{0, 0}, {1, 1}, {3, 3}, {2, 2}}, 0},
        {"a NaN corner", {{0, 0}, {1, 0}, {nan, 1}, {0, 1}}, 0},
        {"triangle counter-clockwise", {{0, 0}, {1, 0}, {0, 1}}, 0.5f},
        {"triangle clockwise", {{0, 0}, {0, 1}, {1, 0}}, 0.5f},
        {"square with repeats", {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}}, 1},
        {"square with corners along its edges",
         {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}},
         4},
        {"zero-width spike out of a square",
         {{0, 0}, {2, 0}, {2, 1}, {4, 1}, {2, 1}, {2, 2}, {0, 2}},
         4},
        {"two squares touching at a corner",
         {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}},
         2},
        {"arrow with a deep notch", {{0, 0}, {4, 2}, {0, 4}, {3.9f, 2}}, 0.2f},
        {"notch reaching the far side's line",
         {{-2, 0}, {2, 0}, {2, 4}, {0, 0.0001f}, {-2, 4}},
         8.0002f},
        {"pool with a notch corner inside",
         {{12.87515f, -11.018f},
          {-12.85567f, -10.97035f},
          {-10.81549f, 15.93133f},
          {10.86427f, 15.93299f},
          {-3.594248f, 1.573427f}},
         -1},
        {"far from the origin", {{1e5f, 1e5f}, {1e5f + 2, 1e5f}, {1e5f + 2, 1e5f + 3}}, 3},
        {"tiny", {{0, 0}, {1e-3f, 0}, {1e-3f, 1e-3f}, {0, 1e-3f}}, 1e-6f},
        {"long and thin", {{-20, 0}, {20, 0}, {20, 0.01f}, {-20, 0.01f}}, 0.4f},
    };
    for (const Case& c : cases) {
        std::vector<int> tris = Triangulator::Triangulate(c.outline);
        const float expected = c.area < 0 ? Polygon::Area(c.outline) : c.area;
        if (expected == 0) {
            EXPECT_TRUE(tris.empty()) << c.name;
            continue;
        }
        ExpectCovers(c.outline, tris, c.name);
        EXPECT_NEAR(Polygon::Area(c.outline), expected, 1e-3f * expected) << c.name;
    }
}

TEST(TriangulatorTest, SelfIntersectingOutlinesEndWithValidIndices) {
    const Outline bowTie{{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    const Outline star5{{0, 3}, {1.8f, -2.4f}, {-2.9f, 0.9f}, {2.9f, 0.9f}, {-1.8f, -2.4f}};
    RandomState rng(7u);
    std::vector<Outline> outlines{bowTie, star5};
    for (int i = 0; i < 300; ++i) {  // random corner soup
        Outline o;
        const int n = 3 + static_cast<int>(rng.NextU32() % 40);
        for (int k = 0; k < n; ++k)
            o.push_back({Uniform(rng, -10, 10), Uniform(rng, -10, 10)});
        outlines.push_back(o);
    }
    for (const Outline& o : outlines) {
        std::vector<int> tris = Triangulator::Triangulate(o);
        ASSERT_EQ(tris.size() % 3, 0u);
        ASSERT_LE(tris.size() / 3, o.size() - 2);
        for (int index : tris) {
            ASSERT_GE(index, 0);
            ASSERT_LT(index, static_cast<int>(o.size()));
        }
    }
}

// Corners scattered at random make a self-crossing outline whose clipping cost grows about
// with the cube of its corners: past the limit of 1,024 the answer is empty at once.
TEST(TriangulatorTest, ScatteredOutlinesPastTheLimitAreRefused) {
    RandomState rng(77u);
    for (const std::size_t n : {1024u, 1025u, 100000u}) {
        Outline o;
        for (std::size_t i = 0; i < n; ++i)
            o.push_back({rng.NextFloat01() * 24.0f - 12.0f, rng.NextFloat01() * 34.0f - 16.0f});
        const std::vector<int> tris = Triangulator::Triangulate(o);
        EXPECT_EQ(tris.empty(), n > 1024u) << n << " corners";
        EXPECT_LE(tris.size() / 3, n - 2);
    }
}

}  // namespace
}  // namespace platform
