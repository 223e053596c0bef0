/*
 * Checks buttons, canvas groups, toggles and the event system by sending touches to small layouts
 * and reading back clicks, states and draw commands. The tests build boxes through the shared
 * fixture, add the control under test, then press, move and release fingers at screen points taken
 * from the boxes' own centres. Drawing is checked through the command list from
 * CanvasSystem::Build, so what is shown and what can be touched are tested separately.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiDraw.h"
#include "tests/support/UiFixture.h"

namespace platform::ui_test {
namespace {

class ControlsTest : public UiTest {
  protected:
    // The callback keeps a reference to the caller's counter, so the counter must outlive the
    // button's last click.
    Button* MakeButton(const char* name, glm::vec2 position, int& clicks,
                       RectTransform* parent = nullptr) {
        RectTransform* rt = Box(name, position, {300, 120}, parent);
        auto* b = rt->gameObject()->AddComponent<Button>();
        b->onClick.Add([&clicks] { ++clicks; });
        return b;
    }
    // The cast is unchecked: the component must sit on an object whose transform is a
    // RectTransform.
    static glm::vec2 At(Component* c) {
        return Centre(static_cast<RectTransform*>(c->transform()));
    }
};

TEST_F(ControlsTest, TapOnAButtonClicksOnceOnRelease) {
    int clicks = 0;
    Button* b = MakeButton("Play", {0, 0}, clicks);
    Down(At(b));
    EXPECT_EQ(clicks, 0) << "nothing until the finger lifts";
    EXPECT_TRUE(b->IsPressed());
    Up(At(b));
    // Extra frames would reveal a click raised again after the release.
    Frames(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->IsPressed());
}

TEST_F(ControlsTest, ReleasingAwayFromTheButtonDoesNotClick) {
    int clicks = 0;
    Button* b = MakeButton("Play", {0, 0}, clicks);
    Down(At(b));
    // The button is 120 high, so 400 away is well outside it. The press began on the button, yet
    // both the pressed look and the click depend on where the finger is now.
    Move(At(b) + glm::vec2{0, 400});
    EXPECT_FALSE(b->IsPressed()) << "no pressed look while the finger is off it";
    Up(At(b) + glm::vec2{0, 400});
    EXPECT_EQ(clicks, 0);
}

TEST_F(ControlsTest, HeldButtonShrinksAndTakesThePressedTint) {
    int clicks = 0;
    Button* b = MakeButton("Play", {0, 0}, clicks);
    auto* image = b->gameObject()->GetComponent<Image>();
    Down(At(b));
    // Kept in a local because the command below is a reference into it.
    UiDrawList held = CanvasSystem::Build();
    ASSERT_EQ(held.commands().size(), 1u);
    const UiDrawCommand& c = held.commands()[0];
    // The command's rectangle is in the element's own space; its transform brings the corner to
    // the space of WorldRect. That rectangle keeps its full size, so a corner further right means
    // the shrinking is in the drawing alone.
    glm::vec2 corner = glm::vec2(c.transform * glm::vec3(c.rect.x, c.rect.y, 1));
    Rect world = static_cast<RectTransform*>(b->transform())->WorldRect();
    EXPECT_GT(corner.x, world.x + 1) << "drawn smaller than its rectangle";
    EXPECT_EQ(c.color.r, b->pressedColor.r);
    Up(At(b));
    CanvasSystem::Build();
    EXPECT_EQ(image->tint().r, 1.0f);
}

TEST_F(ControlsTest, CanvasGroupAlphaZeroHidesChildrenAndStopsTheirButtons) {
    RectTransform* panel = Box("Panel", {0, 0}, {800, 800});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    int clicks = 0;
    Button* b = MakeButton("Retry", {0, 0}, clicks, panel);
    auto* label =
        RectTransform::Create("Label", b->transform())->gameObject()->AddComponent<Text>();
    label->text = "RETRY";
    // One command each for the panel, the button and its label.
    EXPECT_EQ(CanvasSystem::Build().commands().size(), 3u);

    // Alpha hides and interactable blocks input; the two are set together here, so the missing
    // click is not evidence about alpha alone.
    group->alpha = 0;
    group->interactable = false;
    EXPECT_TRUE(CanvasSystem::Build().commands().empty()) << "nothing drawn at alpha 0";
    Tap(At(b));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b->IsInteractable());

    group->alpha = 0.5f;
    group->interactable = true;
    UiDrawList half = CanvasSystem::Build();
    ASSERT_EQ(half.commands().size(), 3u);
    for (const UiDrawCommand& c : half.commands())
        EXPECT_FLOAT_EQ(c.kind == UiDrawCommand::Kind::Text ? c.style.color.a : c.color.a, 0.5f);
    Tap(At(b));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, GroupThatDoesNotBlockLetsTouchesThroughToWhatIsBeneath) {
    int behind = 0, front = 0;
    Button* under = MakeButton("Under", {0, 0}, behind);
    RectTransform* overlay = Box("Overlay", {0, 0}, {1080, 1920});
    auto* group = overlay->gameObject()->AddComponent<CanvasGroup>();
    MakeButton("Front", {0, 0}, front, overlay);
    Tap(At(under));
    EXPECT_EQ(front, 1);
    EXPECT_EQ(behind, 0) << "the element on top takes the touch";
    // Set on the overlay's group, it also takes the Front button inside it out of the touch test,
    // so the same tap reaches Under.
    group->blocksRaycasts = false;
    Tap(At(under));
    EXPECT_EQ(front, 1);
    EXPECT_EQ(behind, 1);
}

TEST_F(ControlsTest, TouchTestAgreesWithEachNestedElementsOwnRectangle) {
    // Three levels, each turned and scaled, the innermost pinned to its parent's corner so a
    // resize of the parent moves it.
    RectTransform* outer = Box("Outer", {60, -40}, {700, 500});
    outer->SetLocalEulerAngles({0, 0, 20});
    outer->SetLocalScale({1.5f, 0.75f, 1});
    RectTransform* middle = Box("Middle", {-80, 30}, {400, 300}, outer);
    middle->SetLocalEulerAngles({0, 0, -35});
    RectTransform* inner = Box("Inner", {40, 40}, {160, 90}, middle);
    inner->SetAnchors({0, 0}, {0, 0});
    inner->SetLocalScale({0.5f, 2.0f, 1});
    // Ordered from the outermost to the innermost. A child lies over its parent, so walking the
    // array backwards gives the topmost first.
    RectTransform* const boxes[] = {outer, middle, inner};
    const auto agree = [&] {
        int hitsInner = 0;
        // Steps of 20 over a square around the screen centre (540, 960), 41 points each way, so
        // samples fall inside, between and outside the turned boxes.
        for (float x = 140; x <= 940; x += 20)
            for (float y = 560; y <= 1360; y += 20) {
                const glm::vec2 p{x, y};
                // The touch test reads the rectangles first, as in play.
                std::vector<const GameObject*> found;
                for (const RaycastHit& hit : EventSystem::current().RaycastAll(p))
                    if (hit.gameObject != root->gameObject())
                        found.push_back(hit.gameObject);
                std::vector<const GameObject*> expected;  // topmost first
                for (int i = 2; i >= 0; --i)
                    if (boxes[i]->ContainsScreenPoint(p))
                        expected.push_back(boxes[i]->gameObject());
                EXPECT_EQ(found, expected) << "at " << x << ", " << y;
                // Counts points where the innermost box is on top. The checks below need more than
                // 10, since empty lists would also agree everywhere.
                hitsInner += !expected.empty() && expected.front() == inner->gameObject();
            }
        return hitsInner;
    };
    EXPECT_GT(agree(), 10);
    // Run a second time because a rectangle remembered from the first pass would now be out of
    // date, in the resized box and in its child.
    middle->SetSizeDelta({520, 380});  // moves the pinned corner, and the innermost with it
    EXPECT_GT(agree(), 10);
}

TEST_F(ControlsTest, HigherCanvasTakesTouchesFirst) {
    int low = 0, high = 0;
    MakeButton("Low", {0, 0}, low);
    Canvas* top = Canvas::Create("Popup", 10);
    // Made after the popup canvas, so the touch would go wrong if creation order decided instead
    // of the sort value.
    Canvas::Create("Background", -5);  // a later canvas that sorts below
    MakeButton("High", {0, 0}, high, top->rectTransform());
    Tap({540, 960});
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
}

TEST_F(ControlsTest, ToggleWithoutNotifyRaisesNothingAndShowsItsGraphic) {
    RectTransform* rt = Box("Vibration", {0, 0}, {200, 200});
    RectTransform* check = Box("Check", {0, 0}, {100, 100}, rt);
    auto* toggle = rt->gameObject()->AddComponent<Toggle>();
    toggle->graphic = check->gameObject()->GetComponent<Image>();
    std::vector<bool> changes;
    toggle->onValueChanged.Add([&](bool on) { changes.push_back(on); });

    // The silent setter must still update the graphic; only the event is left out.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(toggle->graphic->enabled());
    EXPECT_TRUE(changes.empty());
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle->graphic->enabled());
    EXPECT_TRUE(changes.empty());

    // The toggle was off, so the tap turns it on and raises a single event carrying the new state.
    Tap(Centre(rt));
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    toggle->SetIsOn(true);
    EXPECT_EQ(changes.size(), 1u) << "no change, no event";
}

TEST_F(ControlsTest, ExclusiveToggleGroupKeepsOneOn) {
    auto* group = root->gameObject()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> t;
    for (int i = 0; i < 3; ++i) {
        auto* toggle =
            Box("T", {0, -300.0f + 300 * i}, {200, 200})->gameObject()->AddComponent<Toggle>();
        toggle->SetGroup(group);
        t.push_back(toggle);
    }
    t[0]->SetIsOn(true);
    Tap(At(t[2]));
    EXPECT_FALSE(t[0]->isOn());
    EXPECT_TRUE(t[2]->isOn());
    // Tapping a toggle normally flips it; in this group that would leave none on, so the tap has
    // no effect.
    Tap(At(t[2]));
    EXPECT_TRUE(t[2]->isOn()) << "the one that is on stays on";
}

TEST_F(ControlsTest, PointerOverAnswersPerFingerAndSelectionFollowsPresses) {
    int clicks = 0;
    Button* b = MakeButton("Shop", {0, 600}, clicks);
    RectTransform* deco = Box("Decoration", {0, -600}, {200, 200});
    // The box is still drawn but no longer found by touches, so finger 2 rests on something
    // visible and counts as over nothing.
    deco->gameObject()->GetComponent<Image>()->raycastTarget = false;
    EventSystem& es = EventSystem::current();

    Down(At(b), 0);
    EXPECT_EQ(es.currentSelectedGameObject(), b->gameObject()) << "pressing selects";
    // Queued events take effect in the next frame, so fingers 1 and 2 land together. The point
    // (540, 100) is clear of both boxes.
    Input::QueuePointer(1, PointerAction::Down, {540, 100});
    Input::QueuePointer(2, PointerAction::Down, Centre(deco));
    Frames();
    EXPECT_TRUE(es.IsPointerOverGameObject(0));
    EXPECT_TRUE(es.IsPointerOverGameObject());
    EXPECT_FALSE(es.IsPointerOverGameObject(1));
    EXPECT_FALSE(es.IsPointerOverGameObject(2)) << "not a raycast target";
    // Finger 7 never touched the screen, and asking about it gives false.
    EXPECT_FALSE(es.IsPointerOverGameObject(7));
    EXPECT_EQ(es.GetPointerOver(0), b->gameObject());
    EXPECT_EQ(es.FingersOver(b->gameObject()), (std::vector<int>{0}));
    EXPECT_EQ(es.currentSelectedGameObject(), nullptr) << "a touch elsewhere clears it";

    // All three fingers lift away from the button, which also leaves no touch behind for the tap
    // that follows.
    for (int f : {0, 1, 2})
        Input::QueuePointer(f, PointerAction::Up, {540, 100});
    Frames(2);
    EXPECT_FALSE(es.IsPointerOverGameObject(0)) << "no touch, nothing over";
    Tap(At(b));
    Frames();
    EXPECT_EQ(es.currentSelectedGameObject(), b->gameObject()) << "stays selected after release";
}

}  // namespace
}  // namespace platform::ui_test
