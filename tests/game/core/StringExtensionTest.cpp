/*
 * Checks the short number text, the list shuffles and the ranged random draws. The ListExtensions
 * cases depend on the process-wide platform::Random state, so each seeds it before drawing, while
 * the ranged draws use a local std::mt19937.
 */
#include "game/core/StringExtension.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "game/core/ListExtensions.h"
#include "game/core/RandomExtensions.h"
#include "platform/base/Random.h"

namespace {

using game::StringExtension;

// Values below 10000, negatives of any size included, keep their plain digits; from 10000 up the
// text has two decimals and a unit. 999999 rounds to 1000.00k within its own unit instead of
// moving on to m.
TEST(StringExtensionTest, ShortNumberText) {
    struct Case {
        std::int64_t value;
        const char* text;
    };
    for (const Case& c :
         {Case{9999, "9999"}, Case{10000, "10.00k"}, Case{999999, "1000.00k"},
          Case{1500000, "1.50m"}, Case{2000000000, "2.00b"}, Case{5000000000000, "5.00t"},
          Case{-20000, "-20000"}, Case{0, "0"}, Case{INT64_MAX, "9.22Q"}}) {
        EXPECT_EQ(StringExtension::ToCurrency(c.value), c.text) << c.value;
    }
    EXPECT_EQ(StringExtension::ToCurrency(std::int32_t{2000000000}), "2.00b");
    EXPECT_EQ(StringExtension::ToCurrency(std::int32_t{-20000}), "-20000");
}

TEST(ListExtensionsTest, ShuffleIsAPermutationFromTheSharedGenerator) {
    std::vector<int> list(20);
    std::iota(list.begin(), list.end(), 0);
    platform::Random::InitState(3);
    game::ListExtensions::Shuffle(list);
    std::vector<int> again(20);
    std::iota(again.begin(), again.end(), 0);
    platform::Random::InitState(3);
    game::ListExtensions::Shuffle(again);
    EXPECT_EQ(list, again) << "the same seed gives the same order";
    EXPECT_TRUE(std::is_permutation(list.begin(), list.end(), again.begin()));
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    // Seed 3 must not give back the sorted order, or a Shuffle that does nothing would pass the
    // checks above.
    EXPECT_NE(list, sorted);
    EXPECT_EQ(sorted.front(), 0);
    EXPECT_EQ(sorted.back(), 19);
}

TEST(ListExtensionsTest, ShortListsDrawNothing) {
    for (std::vector<int> list : {std::vector<int>{}, std::vector<int>{5}}) {
        platform::Random::InitState(9);
        // The generator state is compared as well as the list, because a needless draw here would
        // shift every later number taken from the shared generator.
        const platform::RandomState before = platform::Random::GetState();
        const std::vector<int> copy = list;
        game::ListExtensions::Shuffle(list);
        EXPECT_EQ(list, copy);
        EXPECT_EQ(platform::Random::GetState(), before);
    }
}

TEST(RandomExtensionsTest, NextStaysInRange) {
    std::mt19937 rng(5);
    for (int i = 0; i < 200; ++i) {
        const double d = game::RandomExtensions::Next(rng, -2.0, 3.0);
        EXPECT_GE(d, -2.0);
        EXPECT_LT(d, 3.0);
        const float f = game::RandomExtensions::Next(rng, 1.0f, 1.5f);
        EXPECT_GE(f, 1.0f);
        // The upper bound is inclusive for float, since a value just under 1.5 can round to 1.5f.
        EXPECT_LE(f, 1.5f);
    }
    std::vector<int> list{1, 2, 3, 4, 5, 6};
    game::MyExtensions::Shuffle(list);
    EXPECT_TRUE(
        std::is_permutation(list.begin(), list.end(), std::vector<int>{1, 2, 3, 4, 5, 6}.begin()));
}

}  // namespace
