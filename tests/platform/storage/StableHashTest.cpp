#include "platform/storage/StableHash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace {

using platform::StableHash32;
using platform::StableHash32Signed;

// Usable at compile time, so check keys can be constants.
static_assert(StableHash32("") == 2166136261u);
static_assert(StableHash32Signed("a") == -468965076);

TEST(StableHashTest, MatchesPublishedFnv1aValues) {
    struct Case {
        std::string_view text;
        std::uint32_t hash;
    };
    const Case cases[] = {
        {"", 0x811C9DC5u},
        {"a", 0xE40C292Cu},
        {"foobar", 0xBF9CF968u},
        {"-123", 0x161B22B8u},
        {"\xC3\xA9", 0x1E9DE8C1u},  // bytes above 0x7F must not be sign-extended
        {std::string_view("\0", 1), 0x050C5D1Fu},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StableHash32(c.text), c.hash) << "text of " << c.text.size() << " bytes";
        EXPECT_EQ(static_cast<std::uint32_t>(StableHash32Signed(c.text)), c.hash);
    }
}

}  // namespace
