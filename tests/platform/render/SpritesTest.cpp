/*
 * Loads SVG pictures and generated shapes through the Sprites cache and checks their pixel sizes,
 * their identity and their lifetime. A strong SpritePtr marks a picture as in use, while weak
 * pointers watch what the cache does once nobody holds it. The cache outlives a single test, so
 * those that measure eviction clear it first, and several clear it again on leaving. The asset
 * root and the log switch are shared in the same way and are put back after use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/base/Log.h"
#include "platform/render/Sprites.h"
#include "platform/scene/Resources.h"

namespace platform {
namespace {

TEST(Sprites, SvgIsRasterisedAtTheAskedSizeAndCached) {
    struct Case {
        int w, h, expectW, expectH;
    };
    // A zero side is worked out from the other by the file's 2:3 aspect: 64 wide gives 64 * 96 /
    // 64 = 96 high, and 48 high gives 48 * 64 / 96 = 32 wide.
    for (const Case c : {Case{64, 96, 64, 96}, Case{64, 0, 64, 96}, Case{0, 48, 32, 48}}) {
        const SpritePtr s = Sprites::Load("sprites/fish/body_0.svg", c.w, c.h);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->texture->width(), c.expectW);
        EXPECT_EQ(s->texture->height(), c.expectH);
        // Compares pointers, not pixels: while s is held, the same request must return the very
        // same object.
        EXPECT_EQ(Sprites::Load("sprites/fish/body_0.svg", c.w, c.h), s);
    }
}

// Sizes with one side given keep the aspect the rasteriser itself gives the file.
TEST(Sprites, OneSideGivenKeepsTheNaturalAspectOfEveryAsset) {
    namespace fs = std::filesystem;
    const fs::path root = Resources::AssetRoot();
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".svg")
            continue;
        const std::string path = fs::relative(entry.path(), root).generic_string();
        const SpritePtr natural = Sprites::Load(path);
        ASSERT_TRUE(natural) << path;
        const float w = static_cast<float>(natural->texture->width());
        const float h = static_cast<float>(natural->texture->height());
        // The expected sides round to the nearest pixel and never fall below 1. A natural 40 by 20
        // picture would give lround(97 * 20 / 40) = lround(48.5) = 49 high here and 61 * 40 / 20 =
        // 122 wide for the tall one.
        const SpritePtr wide = Sprites::Load(path, 97, 0);
        const SpritePtr tall = Sprites::Load(path, 0, 61);
        ASSERT_TRUE(wide && tall) << path;
        EXPECT_EQ(wide->texture->height(), std::max(1L, std::lround(97.0f * h / w))) << path;
        EXPECT_EQ(tall->texture->width(), std::max(1L, std::lround(61.0f * w / h))) << path;
        ++checked;
    }
    // Without a minimum count the test would pass on an asset folder in which the loop found no
    // SVG at all.
    EXPECT_GT(checked, 20);
    Sprites::ClearCache();
}

TEST(Sprites, SvgWithoutPlainPixelSizesStillKeepsItsAspect) {
    namespace fs = std::filesystem;
    const fs::path saved = Resources::AssetRoot();
    const fs::path dir = fs::temp_directory_path() / "drainfall-sprites-test";
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so each file is complete on disk
    // before it is loaded.
    const auto write = [&](const char* name, const char* svg) { std::ofstream(dir / name) << svg; };
    // Starts with the bracket that closes the svg tag, which each header below leaves open.
    const char* body = "><rect width='40' height='20' fill='#fff'/></svg>";
    // The width of 10.5 rounds to 11 pixels, and the aspect follows that rounded size: 60 * 20 /
    // 11 = 109.09, so 109 high. The unrounded width would give 114 and the viewBox 30.
    write("fraction.svg", (std::string("<svg xmlns='http://www.w3.org/2000/svg' width=\"10.5\" "
                                       "height=\"20\" viewBox='0 0 40 20'") +
                           body)
                              .c_str());
    // Has no width or height, so its natural 40 by 20 comes from the viewBox alone.
    write("viewbox.svg",
          (std::string("<?xml version='1.0'?>\n<svg xmlns='http://www.w3.org/2000/svg' "
                       "viewBox='0 0 40 20'") +
           body)
              .c_str());
    write("plain.svg", (std::string("<svg xmlns='http://www.w3.org/2000/svg' width=\"40\" "
                                    "height=\"20px\"") +
                        body)
                           .c_str());
    Resources::SetAssetRoot(dir);
    Sprites::ClearCache();
    struct Case {
        const char* file;
        int naturalW, naturalH, heightAt60;
    };
    for (const Case c : {Case{"fraction.svg", 11, 20, 109}, Case{"viewbox.svg", 40, 20, 30},
                         Case{"plain.svg", 40, 20, 30}}) {
        const SpritePtr natural = Sprites::Load(c.file);
        ASSERT_TRUE(natural) << c.file;
        EXPECT_EQ(natural->texture->width(), c.naturalW) << c.file;
        EXPECT_EQ(natural->texture->height(), c.naturalH) << c.file;
        Sprites::ClearCache();  // the aspect is found without the natural picture at hand
        const SpritePtr sized = Sprites::Load(c.file, 60, 0);
        ASSERT_TRUE(sized) << c.file;
        EXPECT_EQ(sized->texture->height(), c.heightAt60) << c.file;
    }
    Sprites::ClearCache();
    Resources::SetAssetRoot(saved);
    fs::remove_all(dir);
}

TEST(Sprites, PicturesInUseAreKeptAndIdleOnesStayWithinTheBudget) {
    Sprites::ClearCache();
    // Held to the end of the test, so the hundred loads below must not push it out.
    const SpritePtr held = Sprites::Load("ui/back.svg", 300, 300);
    std::weak_ptr<const Sprite> first, last;
    for (int side = 200; side < 300; ++side) {  // about 24 MiB in all, each dropped at once
        const SpritePtr s = Sprites::Load("ui/back.svg", side, side);
        ASSERT_TRUE(s);
        (side == 200 ? first : last) = s;
    }
    // At four bytes a pixel the largest picture of the loop takes 299 * 299 * 4 = 357,604 bytes.
    // Dropping just enough of them to get under 8 MiB therefore leaves more than 7 MiB in use.
    EXPECT_LE(Sprites::IdleCacheBytes(), std::size_t{8} << 20);
    EXPECT_GE(Sprites::IdleCacheBytes(), std::size_t{7} << 20) << "the budget is used";
    EXPECT_TRUE(first.expired()) << "the least recently asked for went first";
    ASSERT_FALSE(last.expired());
    // Nobody holds this picture any more, so getting the same object back shows that the idle
    // cache answered, not a new rasterisation.
    EXPECT_EQ(Sprites::Load("ui/back.svg", 299, 299), last.lock());
    EXPECT_EQ(Sprites::Load("ui/back.svg", 300, 300), held) << "in use, so never dropped";
    Sprites::ClearCache();
}

TEST(Sprites, PathsOutsideTheAssetFolderAreRefused) {
    // The failures below are expected, so their messages are kept out of the test output. The
    // cases are a path that climbs out of the folder, an absolute one, an empty one, and one
    // inside the folder that names no file.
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
    // The slice border must be wider than the radius of 8, so that a whole rounded corner lies in
    // the part that is not stretched.
    EXPECT_GT(panel->border.x, 8.0f);
    EXPECT_TRUE(Sprites::Ring(24, 3)->radial);
}

// Shapes are kept while held; of those nobody holds, a large panel goes when the next shape is
// made, while small ones stay within their 1 MiB for the next screen that wants them.
TEST(Sprites, IdleShapesStayWithinTheirBudget) {
    Sprites::ClearCache();
    const SpritePtr held = Sprites::RoundedRect(720, 900, 40);  // 2.6 MB
    // The returned pointer dies with this statement, which leaves the panel idle at once. Its 700
    // * 800 * 4 = 2,240,000 bytes exceed the idle budget, yet nothing is dropped until another
    // shape is made.
    std::weak_ptr<const Sprite> panel = Sprites::RoundedRect(700, 800, 40);
    EXPECT_FALSE(panel.expired()) << "kept until room is wanted";
    std::weak_ptr<const Sprite> dot = Sprites::Circle(20);
    EXPECT_TRUE(panel.expired());
    std::weak_ptr<const Sprite> ring = Sprites::Ring(30, 3);
    // Making one more shape gives the cache another chance to drop idle ones. The dot and the ring
    // take only a few kilobytes, so both must survive it.
    const SpritePtr next = Sprites::RoundedRect(100, 60, 12);
    EXPECT_FALSE(dot.expired());
    EXPECT_EQ(Sprites::Circle(20), dot.lock());
    EXPECT_EQ(Sprites::Ring(30, 3), ring.lock());
    EXPECT_EQ(Sprites::RoundedRect(720, 900, 40), held) << "in use, so never dropped";
    EXPECT_EQ(held->texture->width(), 720);
    Sprites::ClearCache();
}

}  // namespace
}  // namespace platform
