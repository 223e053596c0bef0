/*
 * Checks names made from an integer seed and from a caller's RandomState: equal seeds or equal
 * states give equal names, and 200 neighbouring seeds give almost as many different ones, short
 * and limited to letters, digits and underscores.
 */
#include "platform/services/NameGenerator.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace platform {
namespace {

TEST(NameGeneratorTest, SameSeedSameName) {
    for (int seed : {-4, 0, 1, 99994, 99999}) {
        EXPECT_EQ(NameGenerator::Generate(seed), NameGenerator::Generate(seed));
    }
    // Each call gets its own state, because a shared one could be advanced by the first draw.
    RandomState a(7), b(7);
    EXPECT_EQ(NameGenerator::Generate(a), NameGenerator::Generate(b));
}

TEST(NameGeneratorTest, NamesAreVariedShortAndPlain) {
    std::set<std::string> names;
    bool withDigits = false, lowerCase = false;
    for (int seed = 1000; seed < 1200; ++seed) {
        const std::string name = NameGenerator::Generate(seed);
        names.insert(name);
        EXPECT_GE(name.size(), 3u);
        EXPECT_LE(name.size(), 24u) << name;
        for (char ch : name)
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_') << name;
        // One name in the whole range that ends in a digit is enough.
        withDigits = withDigits || std::isdigit(static_cast<unsigned char>(name.back()));
        lowerCase = lowerCase || std::islower(static_cast<unsigned char>(name.front()));
    }
    EXPECT_GE(names.size(), 190u) << "neighbouring ranks carry different names";
    EXPECT_TRUE(withDigits);
    EXPECT_TRUE(lowerCase);
}

}  // namespace
}  // namespace platform
