/*
 * Checks how an Image turns a fill amount into triangles, first as bare geometry and then through
 * a canvas. Image::FillTriangles is called directly and judged by area, centroid and bounds, none
 * of which depend on how the shape is cut into triangles. The canvas test sets the same options on
 * a component and measures the single command that CanvasSystem::Build returns for it.
 */
#include <gtest/gtest.h>

#include "platform/ui/UiDraw.h"
#include "tests/support/UiFixture.h"

namespace platform::ui_test {
namespace {

using M = Image::FillMethod;
using O = Image::Origin;

// Weights the centroid of each triangle by its area, so a large triangle counts for more than a
// sliver. A list without area returns the zero sum instead of dividing zero by zero.
glm::vec2 Centroid(const std::vector<Vertex2D>& t) {
    glm::vec2 sum{0};
    float area = 0;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        std::vector<Vertex2D> one(t.begin() + static_cast<std::ptrdiff_t>(i),
                                  t.begin() + static_cast<std::ptrdiff_t>(i + 3));
        float a = TriangleArea(one);
        sum += a * (t[i].position + t[i + 1].position + t[i + 2].position) / 3.0f;
        area += a;
    }
    return area > 0 ? sum / area : sum;
}

TEST(ImageFill, CoversTheFilledShareOnTheOriginSide) {
    const Rect r{100, 200, 400, 200};
    const glm::vec2 mid = r.center();
    struct Case {
        M method;
        O origin;
        bool clockwise;
        float amount;
        glm::vec2 side;  // sign of the filled part's centroid from the centre (0 = centred)
    };
    // The rectangle is twice as wide as high, which tells a radial fill by share from one by true
    // angle. An eighth from the right, counter-clockwise, must be 10000 of the 80000 units: the
    // triangle from the centre to the right edge's middle and the upper right corner. A true 45
    // degree sweep would cover 15000.
    for (Case c : {Case{M::Horizontal, O::Left, true, 0.25f, {-1, 0}},
                   Case{M::Horizontal, O::Right, true, 0.25f, {1, 0}},
                   Case{M::Vertical, O::Bottom, true, 0.25f, {0, -1}},
                   Case{M::Vertical, O::Top, true, 0.7f, {0, 1}},
                   Case{M::Radial360, O::Bottom, true, 0.25f, {-1, -1}},
                   Case{M::Radial360, O::Bottom, false, 0.25f, {1, -1}},
                   Case{M::Radial360, O::Top, true, 0.25f, {1, 1}},
                   Case{M::Radial360, O::Left, true, 0.5f, {0, 1}},
                   Case{M::Radial360, O::Right, false, 0.125f, {1, 1}},
                   Case{M::Radial360, O::Bottom, true, 1.0f, {0, 0}}}) {
        SCOPED_TRACE(testing::Message() << "method " << int(c.method) << " origin " << int(c.origin)
                                        << " cw " << c.clockwise << " amount " << c.amount);
        auto tris = Image::FillTriangles(r, {0, 0, 1, 1}, c.method, c.origin, c.clockwise, c.amount,
                                         Color::White());
        EXPECT_NEAR(TriangleArea(tris), c.amount * r.width * r.height, 0.5f);
        glm::vec2 d = Centroid(tris) - mid;
        for (int axis = 0; axis < 2; ++axis) {
            if (c.side[axis] == 0)
                EXPECT_NEAR(d[axis], 0, 0.5f);
            else
                EXPECT_GT(d[axis] * c.side[axis], 1.0f) << "axis " << axis;
        }
        for (const Vertex2D& v : tris)
            EXPECT_TRUE(Rect(r.x - 0.01f, r.y - 0.01f, r.width + 0.02f, r.height + 0.02f)
                            .Contains(v.position));
    }
    // A zero amount must give no triangles at all, not flat ones.
    EXPECT_TRUE(
        Image::FillTriangles(r, {0, 0, 1, 1}, M::Radial360, O::Bottom, true, 0, Color::White())
            .empty());
}

TEST(ImageFill, TextureCoordinatesFollowTheFilledPart) {
    auto tris = Image::FillTriangles({0, 0, 100, 100}, {0.5f, 0, 0.5f, 0.5f}, M::Horizontal,
                                     O::Left, true, 0.5f, Color::White());
    // The filled half ends at x 50, where u is 0.5 + 0.5 * 0.5 = 0.75. A fill that squeezed the
    // whole picture into the half would reach 1.0 there.
    for (const Vertex2D& v : tris) {
        EXPECT_NEAR(v.uv.x, 0.5f + v.position.x / 100 * 0.5f, 1e-5f);
        EXPECT_NEAR(v.uv.y, 0.5f * (1 - v.position.y / 100), 1e-5f) << "texture rows run down";
        EXPECT_LE(v.uv.x, 0.75f + 1e-5f);
    }
}

using ImageTest = UiTest;

TEST_F(ImageTest, FilledImageOnAScaledCanvasCoversAQuarterOfItsScreenRect) {
    Screen::SetTargetSize(540, 960);
    RectTransform* box = Box("Timer", {100, -200}, {300, 300});
    auto* image = box->gameObject()->GetComponent<Image>();
    image->type = Image::Type::Filled;
    image->color = Color::Red();
    for (M method : {M::Horizontal, M::Radial360}) {
        image->fillMethod = method;
        image->SetFillAmount(0.25f);
        UiDrawList list = CanvasSystem::Build();
        // This has to be an ASSERT, because the next line indexes the list.
        ASSERT_EQ(list.commands().size(), 1u);
        const UiDrawCommand& c = list.commands()[0];
        ASSERT_EQ(c.kind, UiDrawCommand::Kind::Triangles);
        Rect screen = box->WorldRect();
        // The target is half the reference size both ways, so 300 units become 150 pixels and a
        // quarter is 5625 square pixels.
        EXPECT_NEAR(screen.width, 150, 0.01f);
        EXPECT_NEAR(TriangleArea(c.vertices), screen.width * screen.height / 4, 0.5f);
        for (const Vertex2D& v : c.vertices)
            EXPECT_TRUE(Rect(screen.x - 0.01f, screen.y - 0.01f, screen.width + 0.02f,
                             screen.height + 0.02f)
                            .Contains(v.position));
    }
}

TEST_F(ImageTest, PreserveAspectFitsThePictureInside) {
    // The aspect is width over height, and the spare room is split evenly: (200 - 100) / 2 = 50
    // here, (200 - 50) / 2 = 75 below.
    EXPECT_EQ(Image::FitAspect({0, 0, 200, 100}, 1.0f), (Rect{50, 0, 100, 100}));
    EXPECT_EQ(Image::FitAspect({0, 0, 100, 200}, 2.0f), (Rect{0, 75, 100, 50}));
}

}  // namespace
}  // namespace platform::ui_test
