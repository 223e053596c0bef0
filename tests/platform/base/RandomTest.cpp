/*
 * Checks that the random source repeats its sequence for a seed and stays within its ranges, and
 * that Mathf rounds halves to the even neighbour.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/base/Mathf.h"
#include "platform/base/Random.h"

namespace platform {
namespace {

TEST(RandomTest, SameSeedSameSequenceAndRangesHoldTheirEnds) {
    Random::InitState(1912);
    std::vector<float> a;
    for (int i = 0; i < 5; ++i)
        a.push_back(Random::Value());
    Random::InitState(1912);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(a[i], Random::Value());

    // Staying in range is not enough: a generator stuck on 1 would pass that too. These flags show
    // that both the lowest value, 0, and the highest one allowed, 2, do turn up.
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 20000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "integer ranges exclude the upper end";
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        sawLow |= v == 0;
        sawHigh |= v == 2;
        ASSERT_LE(glm::length(Random::InsideUnitCircle()), 1.0f + 1e-6f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty integer range gives its lower end.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(MathfTest, RoundingTakesHalvesToEven) {
    struct Case {
        float in;
        int out;
    };
    // 2.5 and 3.5 tell this rule apart from rounding halves up, which would give 3 and 4, and from
    // cutting off, which would give 2 and 3.
    for (Case c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{-2.5f, -2}, Case{0.5f, 0}, Case{1.49f, 1},
                   Case{1.51f, 2}}) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
    }
}

}  // namespace
}  // namespace platform
