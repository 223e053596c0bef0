#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Device.h"
#include "platform/render/Draw.h"
#include "platform/render/Fonts.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprites.h"
#include "platform/scene/Scene.h"
#include "tests/support/RenderFixture.h"

namespace platform {
namespace {

class DrawListTest : public RenderFixture {
  protected:
    void SetUp() override { Open(200, 100); }
};

TEST_F(DrawListTest, PlainRectangleLandsWithOriginBottomLeft) {
    DrawList::Image(nullptr, {10, 10, 50, 20}, Color::Red());
    Frame();
    EXPECT_TRUE(Near(Renderer::ReadPixel(12, 12), Color::Red()));
    EXPECT_TRUE(Near(Renderer::ReadPixel(58, 28), Color::Red()));
    EXPECT_TRUE(Near(Renderer::ReadPixel(12, 32), Color::Black())) << "above the rectangle";
    EXPECT_TRUE(Near(Renderer::ReadPixel(12, 88), Color::Black())) << "y is up, not down";
}

TEST_F(DrawListTest, ListIsDrawnOnceInSubmissionOrder) {
    DrawList::Image(nullptr, {0, 0, 100, 100}, Color::Red());
    DrawList::Image(nullptr, {0, 0, 50, 100}, Color::Hex(0x00ff00));
    Frame();
    EXPECT_TRUE(Near(Renderer::ReadPixel(25, 50), Color::Hex(0x00ff00)));
    EXPECT_TRUE(Near(Renderer::ReadPixel(75, 50), Color::Red()));
    Frame();
    EXPECT_TRUE(Near(Renderer::ReadPixel(25, 50), Color::Black())) << "cleared after drawing";
}

TEST_F(DrawListTest, ClipLimitsDrawsUntilPopped) {
    DrawList::PushClip({0, 0, 100, 100});
    DrawList::PushClip({50, 0, 100, 100});  // nested: only the overlap 50..100 remains
    DrawList::Image(nullptr, {0, 0, 200, 100}, Color::Red());
    DrawList::PopClip();
    DrawList::PopClip();
    DrawList::Image(nullptr, {190, 0, 10, 100}, Color::White());
    Frame();
    EXPECT_TRUE(Near(Renderer::ReadPixel(25, 50), Color::Black()));
    EXPECT_TRUE(Near(Renderer::ReadPixel(75, 50), Color::Red()));
    EXPECT_TRUE(Near(Renderer::ReadPixel(150, 50), Color::Black()));
    EXPECT_TRUE(Near(Renderer::ReadPixel(195, 50), Color::White()));
}

TEST_F(DrawListTest, TintedSpriteAndNineSliceKeepTheirShape) {
    auto circle = Sprites::Circle(40);
    DrawList::Image(circle.get(), {10, 10, 40, 40}, Color::Hex(0x3366ff));
    auto panel = Sprites::RoundedRect(32, 32, 12);
    DrawList::Image(panel.get(), {100, 10, 90, 60}, Color::White());
    Frame();
    EXPECT_TRUE(Near(Renderer::ReadPixel(30, 30), Color::Hex(0x3366ff)));
    EXPECT_TRUE(Near(Renderer::ReadPixel(11, 11), Color::Black())) << "circle corner is empty";
    EXPECT_TRUE(Near(Renderer::ReadPixel(145, 40), Color::White()));
    EXPECT_TRUE(Near(Renderer::ReadPixel(100, 10), Color::Black())) << "rounded corner";
    EXPECT_TRUE(Near(Renderer::ReadPixel(145, 11), Color::White())) << "edge, not rounded";
}

TEST_F(DrawListTest, TextLeavesInkInsideItsRectangleOnly) {
    TextStyle style;
    style.size = 24;
    style.align = TextAlign::MiddleCenter;
    DrawList::Text("Drain", style, {50, 20, 100, 40});
    Frame();
    EXPECT_GT(InkIn(50, 20, 100, 40, Color::Black()), 100);
    EXPECT_EQ(InkIn(0, 0, 40, 100, Color::Black()), 0);
    EXPECT_EQ(InkIn(160, 0, 40, 100, Color::Black()), 0);
}

// A long play: a label whose scale is tweened every frame and sprites in ever new colours and
// sizes. The glyph atlases and the tinted copies stay within their budgets (4 MiB each), and
// what is drawn last still shows.
TEST_F(DrawListTest, GlyphAndTintCachesStayWithinTheirBudgets) {
    Fonts::ClearCache();
    render_detail::ClearTintCache();
    auto circle = Sprites::Circle(64);
    TextStyle style;
    style.size = 20;
    for (int frame = 0; frame < 400; ++frame) {
        const float s = 1.0f + 2.0f * static_cast<float>(frame % 100) / 100.0f;
        const Affine2D scaled(glm::vec3(s, 0, 0), glm::vec3(0, s, 0), glm::vec3(0, 0, 1));
        DrawList::Text("Score 1234567890", style, {0, 0, 60, 30}, scaled);
        const float side = static_cast<float>(20 + frame % 120);
        DrawList::Image(circle.get(), {100, 0, side, side},
                        Color::Hex(0x102030u + static_cast<std::uint32_t>(frame) * 0x010305u));
        Frame();
        ASSERT_LE(Fonts::CachedPageBytes(), std::size_t{4} << 20) << "frame " << frame;
        ASSERT_LE(render_detail::TintCacheBytes(), std::size_t{4} << 20) << "frame " << frame;
    }
    EXPECT_GT(InkIn(0, 0, 100, 100, Color::Black()), 50);
    EXPECT_GT(InkIn(100, 0, 100, 100, Color::Black()), 50);
}

// The faces of one weight share one open font, set to each face's size as it is used. A size
// laid out between another size's measuring and its drawing must leave no mark: the text comes
// out pixel for pixel as when it is the only size in use.
TEST_F(DrawListTest, TextDrawsTheSameWhateverSizesWereUsedBetween) {
    TextStyle style;
    style.size = 24;
    style.effect = TextEffect::Outline;
    style.effectColor = Color::Hex(0x2040c0);
    const Rect rect{5, 20, 190, 60};
    const auto frame = [] { return Rgb(200, 100); };
    const auto draw = [&] {
        DrawList::Text("W", style, {5, 0, 40, 20});  // one glyph: no kerning asked of the font
        DrawList::Text("AVWa Today 47", style, rect);
    };
    Fonts::ClearCache();
    draw();
    Frame();
    const std::vector<std::uint32_t> alone = frame();

    Fonts::ClearCache();
    TextStyle other = style;
    for (const float size : {13.0f, 40.0f, 24.0f, 9.0f}) {
        other.size = size;
        DrawList::MeasureText("AVWa Today 47", other);
        DrawList::MeasureText("W", other);
    }
    draw();
    other.size = 31;
    DrawList::Text("VA", other, {0, 0, 1, 1});
    Frame();
    draw();
    Frame();
    EXPECT_GT(InkIn(5, 20, 190, 60, Color::Black()), 300);
    EXPECT_TRUE(frame() == alone);
}

TEST(MeasureText, GrowsWithSizeTagsAndWraps) {
    TextStyle style;
    style.size = 20;
    const glm::vec2 plain = DrawList::MeasureText("Level 12", style);
    EXPECT_GT(plain.x, 40);
    EXPECT_NEAR(plain.y, 24, 6);
    const glm::vec2 tagged = DrawList::MeasureText("Level <size=40>12</size>", style);
    EXPECT_GT(tagged.x, plain.x);
    EXPECT_GT(tagged.y, plain.y * 1.5f);
    const glm::vec2 coloured = DrawList::MeasureText("Level <color=#ff0000>12</color>", style);
    EXPECT_FLOAT_EQ(coloured.x, plain.x) << "colour tags take no room";
    const glm::vec2 wrapped = DrawList::MeasureText("one two three four five", style, 60);
    EXPECT_LE(wrapped.x, 60);
    EXPECT_GT(wrapped.y, plain.y * 2.5f);
}

TEST(MeasureText, RemembersEachStyleApart) {
    // Measurements are remembered; each thing a size depends on must keep its own answer, in
    // whichever order they are asked.
    TextStyle small;
    small.size = 20;
    TextStyle big = small;
    big.size = 40;
    TextStyle regular = small;
    regular.bold = false;
    TextStyle spaced = small;
    spaced.lineSpacing = 2;
    for (int pass = 0; pass < 2; ++pass) {
        const glm::vec2 s = DrawList::MeasureText("Wide words", small);
        const glm::vec2 b = DrawList::MeasureText("Wide words", big);
        const glm::vec2 r = DrawList::MeasureText("Wide words", regular);
        const glm::vec2 w = DrawList::MeasureText("Wide words", small, 50);
        const glm::vec2 l = DrawList::MeasureText("Wide words", spaced, 50);
        EXPECT_GT(b.x, s.x * 1.8f) << "pass " << pass;
        EXPECT_LT(r.x, s.x) << "regular is narrower than bold, pass " << pass;
        EXPECT_GT(w.y, s.y * 1.5f) << "wrapped onto two lines, pass " << pass;
        EXPECT_GT(l.y, w.y * 1.5f) << "double line spacing, pass " << pass;
        EXPECT_GT(DrawList::MeasureText("Wide words!", small).x, s.x) << "pass " << pass;
    }
}

// A label that fits itself to its box is measured at many sizes each frame: the measuring fills no
// glyph atlas, and drawing afterwards still shows the text where the measure said it would be.
TEST_F(DrawListTest, MeasuringFillsNoAtlasAndDrawingStillShows) {
    Fonts::ClearCache();
    TextStyle style;
    for (int size = 8; size <= 120; ++size) {
        style.size = static_cast<float>(size);
        DrawList::MeasureText("Leaderboard 1234", style);
    }
    EXPECT_EQ(Fonts::CachedPageBytes(), 0u);
    style.size = 24;
    style.align = TextAlign::MiddleLeft;
    const glm::vec2 m = DrawList::MeasureText("Drain", style);
    DrawList::Text("Drain", style, {10, 20, 180, 40});
    Frame();
    EXPECT_GT(Fonts::CachedPageBytes(), 0u);
    const int w = static_cast<int>(m.x);
    EXPECT_GT(InkIn(10, 20, w, 40, Color::Black()), 100);
    EXPECT_EQ(InkIn(10 + w + 4, 20, 180 - w - 4, 40, Color::Black()), 0);
}

// Beside a GPU a glyph page's picture is only as tall as its shelves in use. A wrapped paragraph
// whose glyphs all arrive in one frame comes out pixel for pixel as the same paragraph whose
// glyphs arrived a few at a time over many frames, its page made taller as they came.
class GpuTextTest : public RenderFixture {
  protected:
    void SetUp() override {
        if (const std::string why = OpenGl(200, 100); !why.empty())
            GTEST_SKIP() << why;
        auto* go = GameObject::Create("Camera");
        go->transform()->SetPosition({0, 0, -10});
        auto* camera = go->AddComponent<Camera>();
        camera->orthographic = true;
        camera->backgroundColor = Color::Black();
    }
    void TearDown() override {
        Fonts::ClearCache();
        RenderFixture::TearDown();
    }
};

TEST_F(GpuTextTest, TextDrawsTheSameWhetherItsGlyphsCameAtOnceOrFewAtATime) {
    const std::string text = "The quick brown fox jumps over the lazy dog 0123456789";
    TextStyle style;
    style.size = 14;
    style.wrap = true;
    const Rect rect{0, 0, 200, 100};
    Fonts::ClearCache();
    DrawList::Text(text, style, rect);
    Frame();
    const std::vector<std::uint32_t> atOnce = Rgb(200, 100);

    Fonts::ClearCache();
    for (std::size_t n = 1; n <= text.size(); n += 3) {
        DrawList::Text(text.substr(0, n), style, rect);
        Frame();
    }
    DrawList::Text(text, style, rect);
    Frame();
    const std::vector<std::uint32_t> fewAtATime = Rgb(200, 100);
    EXPECT_GT(std::count_if(atOnce.begin(), atOnce.end(), [](std::uint32_t p) { return p != 0; }),
              1000);
    EXPECT_TRUE(atOnce == fewAtATime);
}

}  // namespace
}  // namespace platform
