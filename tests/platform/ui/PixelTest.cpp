/*
 * Renders small canvases and counts the pixels that differ from the black background. Each test
 * changes a component, calls Frame to draw it, and only then reads pixels, because the readings
 * come from the drawn picture.
 */
#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/RenderFixture.h"

namespace platform {
namespace {

// The reference screen at a fifth of its size: 500 reference units make 100 pixels.
class UiPixelTest : public RenderFixture {
  protected:
    void SetUp() override {
        Open(216, 384);
        // This has to come before the canvas exists, so that leftovers do not count as ink in the
        // first measured frame.
        Frame();  // draws whatever earlier tests left in the draw list
        canvas = Canvas::Create("Canvas");
    }
    Image* Square(Transform* parent, Color color) {
        RectTransform* rt = RectTransform::Create("Square", parent);
        rt->SetSizeDelta({500, 500});
        auto* image = rt->gameObject()->AddComponent<Image>();
        image->color = color;
        return image;
    }
    Canvas* canvas = nullptr;
};

TEST_F(UiPixelTest, QuarterFilledImageInksAQuarterOfItsSquare) {
    Image* image = Square(canvas->transform(), Color::Red());
    image->type = Image::Type::Filled;
    for (auto method : {Image::FillMethod::Horizontal, Image::FillMethod::Radial360}) {
        image->fillMethod = method;
        image->SetFillAmount(0.25f);
        Frame();
        // The square covers pixels 58..157 by 142..241.
        int ink = InkIn(58, 142, 100, 100, Color::Black());
        // A quarter of 100 x 100 pixels is 2500; the margin allows for pixels along the cut edges.
        EXPECT_NEAR(ink, 2500, 150) << "method " << static_cast<int>(method);
        EXPECT_EQ(InkIn(0, 0, 216, 384, Color::Black()), ink) << "nothing outside the square";
    }
    // The loop ended on the radial method, so that is the picture read here. The square's centre
    // is at (108, 192), which puts the two points to the lower left and the lower right of it.
    EXPECT_TRUE(Near(Renderer::ReadPixel(80, 170), Color::Red())) << "radial from the bottom, "
                                                                     "clockwise: lower left";
    EXPECT_TRUE(Near(Renderer::ReadPixel(135, 170), Color::Black()));
}

TEST_F(UiPixelTest, CanvasGroupAtAlphaZeroLeavesNoInk) {
    RectTransform* panel = RectTransform::Create("Panel", canvas->transform());
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    Square(panel, Color::White());
    Frame();
    // Proves that the square shows before the group fades it, so the later zero cannot come from a
    // square that was never drawn.
    EXPECT_GT(InkIn(58, 142, 100, 100, Color::Black()), 9000);
    group->alpha = 0.0f;
    Frame();
    EXPECT_EQ(InkIn(0, 0, 216, 384, Color::Black()), 0);
}

}  // namespace
}  // namespace platform
