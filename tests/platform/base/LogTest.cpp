/*
 * Checks the text that Log::Excerpt makes from arbitrary bytes: unprintable bytes, quotes and
 * backslashes become hex escapes, and longer texts are cut and followed by their full size.
 */
#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(LogTest, ExcerptsAreShortAndPrintable) {
    struct Case {
        std::string text;
        std::size_t maxBytes;
        std::string expected;
    };
    // The third row gives its length of 7 explicitly, because the string would otherwise end at
    // the embedded zero byte. A text of exactly maxBytes is not cut.
    const Case cases[] = {
        {"level 7", 48, "level 7"},
        {"", 48, ""},
        {std::string("a\0b\n\x7f\xC3\xA9", 7), 48, "a\\x00b\\x0A\\x7F\\xC3\\xA9"},
        {"say \"hi\" \\", 48, "say \\x22hi\\x22 \\x5C"},
        {std::string(10000000, '9'), 8, "99999999... (10000000 bytes)"},
        {"abcdef", 6, "abcdef"},
        {"abcdefg", 6, "abcdef... (7 bytes)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Log::Excerpt(c.text, c.maxBytes), c.expected) << c.text.substr(0, 20);
}

}  // namespace
}  // namespace platform
