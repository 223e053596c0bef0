/*
 * Checks that a UiMeshEffect gets an image's triangles before they are drawn, and that its changes
 * reach the draw command. Shift records its input and then moves it, so the test can compare both
 * ends: the local mesh handed in and the screen vertices that come out of CanvasSystem::Build.
 * Without an enabled effect a simple image stays an Image command.
 */
#include <gtest/gtest.h>

#include "platform/ui/UiDraw.h"
#include "platform/ui/UiMeshEffect.h"
#include "tests/support/UiFixture.h"

namespace platform::ui_test {
namespace {

/// Moves every corner right and keeps what it was given.
class Shift final : public UiMeshEffect {
  public:
    float by = 10;
    // Mutable because ModifyMesh is const yet has to record its arguments.
    mutable std::vector<Vertex2D> seen;
    mutable Rect seenRect;
    void ModifyMesh(std::vector<Vertex2D>& triangles, Rect rect) const override {
        // The copy is taken before the shift, so seen holds the untouched input.
        seen = triangles;
        seenRect = rect;
        for (Vertex2D& v : triangles)
            v.position.x += by;
    }
};

using MeshEffectTest = UiTest;

TEST_F(MeshEffectTest, AnEnabledEffectReshapesTheImageItsObjectDraws) {
    // The canvas is at scale 1 (1080 x 1920), so local units are screen pixels.
    RectTransform* box = Box("Picture", {0, 0}, {200, 100});
    auto* image = box->gameObject()->GetComponent<Image>();
    auto* shift = box->gameObject()->AddComponent<Shift>();
    const Rect screen = box->WorldRect();
    struct Case {
        bool enabled;
        float fill;  // 1 = a simple image
        bool reshaped;
    };
    for (Case c : {Case{true, 1.0f, true}, Case{false, 1.0f, false}, Case{true, 0.5f, true}}) {
        SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << " fill " << c.fill);
        shift->SetEnabled(c.enabled);
        image->type = c.fill < 1.0f ? Image::Type::Filled : Image::Type::Simple;
        image->fillMethod = Image::FillMethod::Horizontal;
        image->SetFillAmount(c.fill);
        // Emptied for each case, otherwise triangles from an earlier build would hide that a
        // disabled effect was not called.
        shift->seen.clear();
        UiDrawList list = CanvasSystem::Build();
        ASSERT_EQ(list.commands().size(), 1u);
        const UiDrawCommand& cmd = list.commands()[0];
        if (!c.reshaped) {
            EXPECT_EQ(cmd.kind, UiDrawCommand::Kind::Image);
            EXPECT_TRUE(shift->seen.empty());
            continue;
        }
        ASSERT_EQ(cmd.kind, UiDrawCommand::Kind::Triangles);
        // The effect gets the whole local rectangle even at half fill; only the triangles are cut
        // down, to 10000 square units.
        EXPECT_EQ(shift->seenRect, (Rect{-100, -50, 200, 100}));
        EXPECT_NEAR(TriangleArea(shift->seen), 200 * 100 * c.fill, 0.5f);
        for (const Vertex2D& v : cmd.vertices) {
            EXPECT_GE(v.position.x, screen.x + 10 - 0.01f);
            // The box starts at x 440, so at half fill the shifted vertices lie between 450 and
            // 550.
            EXPECT_LE(v.position.x, screen.x + 200 * c.fill + 10 + 0.01f);
        }
    }
    // An effect on a child does not reach its parent's image.
    auto* child = RectTransform::Create("Child", box);
    child->gameObject()->AddComponent<Shift>();
    shift->SetEnabled(false);
    image->type = Image::Type::Simple;
    EXPECT_EQ(CanvasSystem::Build().commands()[0].kind, UiDrawCommand::Kind::Image);
}

}  // namespace
}  // namespace platform::ui_test
