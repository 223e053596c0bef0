/*
 * Drives a GUI::Button through real finger input and reads back what its pass drew. Panel
 * registers a callback while it is enabled, and that callback asks the button in each pass whether
 * it was pressed. The tests move a finger or run frames, then compare the panel's counters and the
 * commands of the last pass.
 */
#include <gtest/gtest.h>

#include "platform/ui/ImmediateGui.h"
#include "tests/support/UiFixture.h"

namespace platform::ui_test {
namespace {

/// A panel with one button that counts its presses.
class Panel final : public Behaviour {
  public:
    int presses = 0;
    int passes = 0;

  protected:
    void OnEnable() override {
        // The callback captures this, so OnDisable has to remove it under the same key or it would
        // keep running for a disabled panel.
        ImmediateGui::Add(this, [this] {
            ++passes;
            if (GUI::Button({10, 55, 130, 35}, "Second"))
                ++presses;
        });
    }
    void OnDisable() override { ImmediateGui::Remove(this); }
};

class ImmediateGuiTest : public UiTest {
  protected:
    ImmediateGuiTest() { panel = GameObject::Create("Panel")->AddComponent<Panel>(); }
    /// A point `offset` pixels from the button's top-left corner, on the bottom-left screen.
    static glm::vec2 At(glm::vec2 offset) { return {10 + offset.x, 1920 - (55 + offset.y)}; }
    Panel* panel = nullptr;
};

TEST_F(ImmediateGuiTest, AButtonIsPressedWhenAFingerThatWentDownOnItIsLiftedOverIt) {
    // The button is 130 by 35, so nearEdge lies one pixel within its right and bottom edges and
    // outside lies 25 pixels below it.
    const glm::vec2 inside{65, 17}, outside{65, 60}, nearEdge{129, 34};
    struct Case {
        glm::vec2 down, up;
        int presses;
    };
    for (Case c : {Case{inside, inside, 1}, Case{nearEdge, inside, 1}, Case{inside, outside, 0},
                   Case{outside, inside, 0}, Case{outside, outside, 0}}) {
        SCOPED_TRACE(testing::Message() << "down " << c.down.x << "," << c.down.y << " up "
                                        << c.up.x << "," << c.up.y);
        // The panel is shared by the cases, so its count starts again for each.
        panel->presses = 0;
        Down(At(c.down));
        EXPECT_EQ(panel->presses, 0) << "not yet on the way down";
        Up(At(c.up));
        Frames(2);
        EXPECT_EQ(panel->presses, c.presses);
    }
}

TEST_F(ImmediateGuiTest, ThePassDrawsTheButtonWhereTheTopLeftLayoutPutsItWhileEnabled) {
    Frames();
    const auto& drawn = ImmediateGui::LastPass().commands();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].kind, UiDrawCommand::Kind::Image);
    // Layout counts down from the top but the drawn rectangle counts up from the bottom, giving y
    // 1830.
    EXPECT_EQ(drawn[0].rect, (Rect{10, 1920 - 55 - 35, 130, 35}));
    EXPECT_EQ(drawn[1].kind, UiDrawCommand::Kind::Text);
    EXPECT_EQ(drawn[1].text, "Second");

    panel->SetEnabled(false);
    // Read after disabling, so the two frames that follow must add no pass.
    const int passes = panel->passes;
    Frames(2);
    EXPECT_EQ(panel->passes, passes);
    EXPECT_TRUE(ImmediateGui::LastPass().commands().empty());
    EXPECT_FALSE(GUI::Button({0, 0, 1920, 1080}, "outside the pass"));
}

}  // namespace
}  // namespace platform::ui_test
