/*
 * Pins down how anchors, pivots, canvas scale and parent transforms combine into rectangles, and
 * how text is fitted to them. Most tests lay out a few boxes, read a rectangle, change something
 * and read again, so a stale result from the first read would show. Some changes are followed by
 * Frames before the check, while others must be visible to the very next read. Local rectangles
 * are in canvas units around the pivot; world rectangles are in screen pixels.
 */
#include <gtest/gtest.h>

#include "platform/ui/Text.h"
#include "tests/support/UiFixture.h"

namespace platform::ui_test {
namespace {

using LayoutTest = UiTest;

TEST_F(LayoutTest, BottomCentreButtonStaysAtTheBottomCentreOnAnyScreen) {
    RectTransform* button = Box("Next", {0, 120}, {400, 150});
    // Both anchors sit on the bottom centre and the pivot is the button's own bottom middle, so
    // the 120 is the gap under the button in reference units.
    button->SetAnchors({0.5f, 0}, {0.5f, 0});
    button->SetPivot({0.5f, 0});
    button->SetAnchoredPosition({0, 120});
    struct Case {
        glm::vec2 screen;
        float match;
    };
    // With 1536 x 2048 and match 0.5 the scale is about 1.232, which puts the button's lower edge
    // near 147.8 pixels and makes it about 493 wide.
    for (Case c : {Case{{1080, 1920}, 0.5f}, Case{{540, 960}, 0.5f}, Case{{1536, 2048}, 0.5f},
                   Case{{1536, 2048}, 0.0f}, Case{{768, 1024}, 1.0f}}) {
        Screen::SetTargetSize(int(c.screen.x), int(c.screen.y));
        canvas->matchWidthOrHeight = c.match;
        Frames();
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        float s = canvas->scaleFactor();
        Rect r = button->WorldRect();
        EXPECT_NEAR(r.center().x, c.screen.x / 2, 0.01f);
        EXPECT_NEAR(r.y, 120 * s, 0.01f);
        EXPECT_NEAR(r.width, 400 * s, 0.01f);
        EXPECT_LE(r.xMax(), c.screen.x);
        EXPECT_NEAR(button->anchoredPosition().y, 120, 1e-3f) << "kept through the resize";
    }
}

TEST_F(LayoutTest, ACanvasUnderAMovedParentCoversTheScreenFrameAfterFrame) {
    GameObject* holder = GameObject::Create("Screens");
    Canvas* screen = Canvas::Create("Popup", 5, holder->transform());
    const auto covers = [&](float width, float height) {
        const Rect r = screen->rectTransform()->WorldRect();
        EXPECT_NEAR(r.x, 0.0f, 0.01f);
        EXPECT_NEAR(r.y, 0.0f, 0.01f);
        EXPECT_NEAR(r.width, width, 0.01f);
        EXPECT_NEAR(r.height, height, 0.01f);
    };
    Frames();
    covers(1080, 1920);
    holder->transform()->SetPosition({300, -200, 0});
    // The canvas is a child of the moved and turned holder, so it has to cancel both the offset
    // and the rotation to stay on the screen.
    holder->transform()->SetLocalEulerAngles({0, 0, 30});
    Frames();
    covers(1080, 1920);
    // A correction added on top of the previous one would drift during these extra frames.
    Frames(2);  // nothing moved in between: it stays put
    covers(1080, 1920);
    Screen::SetTargetSize(540, 960);
    Frames();
    covers(540, 960);
}

TEST_F(LayoutTest, ScaleFactorFollowsWidthHeightOrBlend) {
    Screen::SetTargetSize(1536, 2048);  // 3:4, wider than the reference
    // The blend is the geometric mean: 1.4222 and 1.0667 give about 1.2317, where a plain average
    // would give 1.2444. No frame runs in the loop, so scaleFactor() must reflect a new match at
    // once.
    for (auto [match, expected] : {std::pair{0.0f, 1536.0f / 1080},
                                   {1.0f, 2048.0f / 1920},
                                   {0.5f, std::sqrt(1536.0f / 1080 * 2048.0f / 1920)}}) {
        canvas->matchWidthOrHeight = match;
        EXPECT_NEAR(canvas->scaleFactor(), expected, 1e-5f) << match;
    }
}

TEST_F(LayoutTest, StretchedElementFollowsItsParentAndSizeWithAnchorsOverrides) {
    RectTransform* panel = Box("Panel", {0, 0}, {600, 800});
    RectTransform* bar = RectTransform::Create("Bar", panel);
    bar->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-40, 100});  // top strip, 20 inset each side
    // On a stretched axis the size delta is added to the anchor span: 600 - 40 = 560. The pivot is
    // at the top middle, hence x -280 and y -100.
    EXPECT_EQ(bar->rect(), (Rect{-280, -100, 560, 100}));
    panel->SetSizeDelta({1000, 800});
    Rect w = bar->WorldRect();
    Rect p = panel->WorldRect();
    EXPECT_NEAR(w.width, 960, 0.01f);
    EXPECT_NEAR(w.yMax(), p.yMax() - 10, 0.01f) << "still 10 below the parent's top";
    // The anchors still span the parent's 1000, so a width of 300 amounts to a size delta of -700.
    // The centre holds because the pivot is in the middle and the horizontal offset is zero.
    bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    EXPECT_NEAR(bar->rect().width, 300, 0.01f);
    EXPECT_NEAR(bar->WorldRect().center().x, p.center().x, 0.01f);
}

TEST_F(LayoutTest, RectanglesFollowEveryChangeUpTheTreeAfterBeingRead) {
    RectTransform* big = Box("Big", {0, 0}, {600, 800});
    RectTransform* small = Box("Small", {0, 0}, {300, 400});
    RectTransform* inset = RectTransform::Create("Inset", big);
    inset->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100});  // 50 in from each side
    RectTransform* lower = RectTransform::Create("Lower", inset);
    lower->Set({0, 0}, {1, 0.5f}, {0.5f, 0}, {0, 0}, {0, 0});  // the bottom half
    // Inset is 500 x 700 and lower takes its bottom half. This read comes before the changes on
    // purpose, since anything remembered here must be dropped later.
    EXPECT_EQ(lower->rect(), (Rect{-250, 0, 500, 350}));

    big->SetSizeDelta({1000, 800});
    EXPECT_EQ(lower->rect(), (Rect{-450, 0, 900, 350})) << "a grandparent grew";
    EXPECT_NEAR(lower->WorldRect().y, big->WorldRect().y + 50 * canvas->scaleFactor(), 0.01f);

    // Passing false keeps the layout values rather than the place on screen, so the 50 unit insets
    // now apply to the 300 x 400 box and leave 200 x 300.
    inset->SetParent(small, false);
    EXPECT_EQ(lower->rect(), (Rect{-100, 0, 200, 150})) << "the parent moved to another box";
    EXPECT_NEAR(lower->WorldRect().center().x, small->WorldRect().center().x, 0.01f);
    EXPECT_NEAR(lower->WorldRect().y, small->WorldRect().y + 50 * canvas->scaleFactor(), 0.01f);

    inset->SetPivot({0, 0});
    // Half of small's 300 less 100 leaves inset 50 wide, while its height stays 300.
    inset->SetAnchors({0, 0}, {0.5f, 1});
    EXPECT_EQ(lower->rect(), (Rect{-25, 0, 50, 150})) << "the parent's anchors changed";
    // By now inset and lower hang under small, so neither pointer is used after this. Big, their
    // former ancestor, must be unaffected.
    DestroyImmediate(small->gameObject());
    EXPECT_EQ(big->rect(), (Rect{-500, -400, 1000, 800}));
}

TEST_F(LayoutTest, FittedLabelFollowsItsTextAndRectangleAsAFreshLabelWould) {
    RectTransform* box = Box("Label", {0, 0}, {400, 100});
    auto* label = box->gameObject()->AddComponent<Text>();
    label->autoSize = true;
    label->fontSizeMin = 10;
    label->fontSizeMax = 80;
    auto fresh = [&] {  // a label that never measured before, set up the same way
        // Takes the box's current size, so the comparison still holds after the box is widened.
        RectTransform* other = Box("Fresh", {0, 0}, box->sizeDelta());
        auto* t = other->gameObject()->AddComponent<Text>();
        t->autoSize = true;
        t->fontSizeMin = label->fontSizeMin;
        t->fontSizeMax = label->fontSizeMax;
        t->text = label->text;
        const float size = t->EffectiveStyle().size;
        DestroyImmediate(other->gameObject());
        return size;
    };
    label->text = "GO";
    const float shortText = label->EffectiveStyle().size;
    EXPECT_EQ(shortText, fresh());
    // Text and size limits are plain fields with no setter to announce a change, so EffectiveStyle
    // has to notice the new value by itself.
    label->text = "A MUCH LONGER CAPTION";
    const float longText = label->EffectiveStyle().size;
    EXPECT_LT(longText, shortText);
    EXPECT_EQ(longText, fresh());
    box->SetSizeDelta({800, 100});
    const float wider = label->EffectiveStyle().size;
    EXPECT_GT(wider, longText);
    EXPECT_EQ(wider, fresh());
    // The caption already fits at a larger size, so the new limit alone decides the result.
    label->fontSizeMax = 20;
    EXPECT_EQ(label->EffectiveStyle().size, 20.0f);
}

TEST_F(LayoutTest, TurnedAndScaledElementHitsWhereItIsDrawn) {
    RectTransform* box = Box("Box", {0, 0}, {400, 100});
    box->SetLocalEulerAngles({0, 0, 90});
    box->SetLocalScale({0.5f, 0.5f, 1});
    // Scaled by half, the bottom-left corner is (-100, -25) from the centre. A quarter turn
    // counter-clockwise maps (x, y) to (-y, x), which gives (25, -100).
    auto c = box->GetWorldCorners();
    glm::vec2 centre{540, 960};
    EXPECT_NEAR(c[0].x, centre.x + 25, 0.01f);  // bottom-left turned to the lower right
    EXPECT_NEAR(c[0].y, centre.y - 100, 0.01f);
    // The box now reaches 100 up and down but only 25 to each side. Ignoring the turn would swap
    // the results of these two checks.
    EXPECT_TRUE(box->ContainsScreenPoint(centre + glm::vec2{0, 90}));
    EXPECT_FALSE(box->ContainsScreenPoint(centre + glm::vec2{90, 0}));
}

}  // namespace
}  // namespace platform::ui_test
