#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/render/Sprites.h"

namespace platform {
namespace {

TEST(Sprites, SvgIsRasterisedAtTheAskedSizeAndCached) {
    struct Case {
        int w, h, expectW, expectH;
    };
    for (const Case c : {Case{64, 96, 64, 96}, Case{64, 0, 64, 96}, Case{0, 48, 32, 48}}) {
        const SpritePtr s = Sprites::Load("sprites/fish/body_0.svg", c.w, c.h);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->texture->width(), c.expectW);
        EXPECT_EQ(s->texture->height(), c.expectH);
        EXPECT_EQ(Sprites::Load("sprites/fish/body_0.svg", c.w, c.h), s);
    }
}

TEST(Sprites, PathsOutsideTheAssetFolderAreRefused) {
    Log::SetStderrEnabled(false);
    for (const char* path : {"../CMakeLists.txt", "/etc/passwd", "", "sprites/none.svg"})
        EXPECT_FALSE(Sprites::Load(path)) << path;
    Log::SetStderrEnabled(true);
}

TEST(Sprites, GeneratedShapesAreRoundAndSliced) {
    const SpritePtr circle = Sprites::Circle(20);
    EXPECT_TRUE(circle->radial);
    EXPECT_EQ(circle->texture->width(), 20);
    EXPECT_EQ(Sprites::Circle(20), circle);
    const SpritePtr panel = Sprites::RoundedRect(40, 30, 8);
    EXPECT_GT(panel->border.x, 8.0f);
    EXPECT_TRUE(Sprites::Ring(24, 3)->radial);
}

}  // namespace
}  // namespace platform
