/*
 * Draws lines with a scripted finger over small hand-built pools and checks when a line becomes a
 * cut. The input remembers the first fence the line meets, or the one a near press snaps to, and
 * at a valid second crossing asks for a cut at once, with the finger still down. Those requests
 * land in `calls`, and `cutsSucceed` decides whether they are granted. A ring is built before the
 * input that draws over it. After a cut the input ignores the finger until it has been up for two
 * frames, so loops over cases lift and then run one frame more.
 */
#include <gtest/gtest.h>

#include <array>

#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/InputFixture.h"

namespace input_test {
namespace {

using game::InputManager;

/// A square pool 10 across: fences left (x = -5), top, right (x = 5) and bottom.
constexpr std::array<glm::vec2, 4> SQUARE{{{-5, -5}, {-5, 5}, {5, 5}, {5, -5}}};
// Indices into `ring`, whose fence i runs from corner i to the next one: fence 0 goes from (-5,
// -5) up to (-5, 5), fence 2 from (5, 5) down to (5, -5).
constexpr int LEFT = 0, RIGHT = 2;
/// Half the width of a fence's bar, the collider the snap test measures from.
constexpr float BAR_HALF_WIDTH = 0.225f;

class InputManagerTest : public InputFixture {
  protected:
    void SetUp() override {
        Ring(SQUARE);
        MakeInput();
    }
};

TEST_F(InputManagerTest, DragAcrossThePoolCutsBetweenTheTwoCrossingsAtOnce) {
    // Crosses x -5 and x 5 at height 1, so the crossings are 10 apart, well over the least
    // distance for a cut. DragTo leaves the finger down, which is what shows that the cut does not
    // wait for the lift.
    DragTo({-8, 1}, {8, 1});
    ASSERT_EQ(calls.size(), 1u) << "cut while the finger is still down";
    std::vector<platform::HapticKind> pulses;
    for (const auto& pulse : platform::Haptics::PulsesForTests())
        pulses.push_back(pulse.kind);
    EXPECT_EQ(pulses, (std::vector{platform::HapticKind::Light, platform::HapticKind::Medium,
                                   platform::HapticKind::Medium}))
        << "touch, first fence met, cut";
    // One highlight for each of the two fences met, the second one included although the cut
    // follows at once.
    int highlights = 0;
    for (const auto& played : platform::Audio::PlayedForTests())
        highlights += played.clipName == game::SoundManager::Instance()->fenceHighlight->name();
    EXPECT_EQ(highlights, 2);
    EXPECT_EQ(calls[0].fence1, ring[LEFT]);
    EXPECT_EQ(calls[0].fence2, ring[RIGHT]);
    EXPECT_NEAR(calls[0].point1.x, -5.0f, 1e-4f) << "on the left fence's line, not its bar";
    EXPECT_NEAR(calls[0].point1.y, 1.0f, 1e-4f);
    EXPECT_NEAR(calls[0].point2.x, 5.0f, 1e-4f);
    // The finger's markers float at TOUCH_PLANE_Z, but the cut's points must lie in the plane of
    // the pool.
    EXPECT_EQ(calls[0].point1.z, 0.0f);
    EXPECT_EQ(calls[0].point2.z, 0.0f);
    EXPECT_TRUE(input->fenceBuilt);
    EXPECT_FALSE(PlaceholderShown());
    EXPECT_FALSE(Active(input->pole1));
    EXPECT_FALSE(Active(input->line));
    EXPECT_FALSE(Active(input->gesture));

    // The finger is still down here, and fenceBuilt is what keeps it from drawing another line.
    Move({0, 8});
    Move({-8, -2});
    EXPECT_EQ(calls.size(), 1u) << "the rest of the touch is ignored";
    Lift({-8, -2});
    EXPECT_TRUE(input->fenceBuilt) << "the first frame without a finger only hides";
    EXPECT_TRUE(input->touchEnded);
    // Letting go takes two frames: the first sets touchEnded and the second clears fenceBuilt, so
    // a new touch can draw.
    Frames(1);
    EXPECT_FALSE(input->fenceBuilt);

    Drag({1, -8}, {1, 8});
    EXPECT_EQ(calls.size(), 2u) << "the next touch draws again";
}

TEST_F(InputManagerTest, TheCutFollowsTheDirectionOfTheDrag) {
    // Drawn from right to left, so the right fence is met first and has to come out as fence1.
    Drag({8, -1}, {-8, -1});
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].fence1, ring[RIGHT]);
    EXPECT_EQ(calls[0].fence2, ring[LEFT]);
    EXPECT_NEAR(calls[0].point1.x, 5.0f, 1e-4f);
}

TEST_F(InputManagerTest, WhileDrawingTheMarkersLineAndHandFollowTheFinger) {
    // Ends 3 inside the pool, so only the left fence has been crossed and the line stays
    // unfinished.
    DragTo({-8, 0}, {-2, 0}, 4);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(Active(input->pole1));
    EXPECT_TRUE(Active(input->pole2));
    EXPECT_TRUE(Active(input->gesture));
    const glm::vec3 start = input->pole1->transform()->position();
    const glm::vec3 finger = input->pole2->transform()->position();
    EXPECT_NEAR(start.x, -8.0f, 1e-3f);
    EXPECT_NEAR(start.z, InputManager::TOUCH_PLANE_Z, 1e-3f);
    EXPECT_NEAR(finger.x, -2.0f, 1e-3f);
    // The line object is centred between the two markers and stretched along its local y: from -8
    // to -2 the middle is -5 and the length 6. That the middle is also the left fence's x is
    // chance.
    const platform::Transform* line = input->line->transform();
    EXPECT_NEAR(line->position().x, -5.0f, 1e-3f) << "halfway";
    EXPECT_NEAR(line->localScale().y, 6.0f, 1e-3f);
    EXPECT_NEAR(line->up().x, 1.0f, 1e-4f) << "local y along the line";
    const glm::vec3 hand = input->gesture->transform()->position();
    EXPECT_NEAR(hand.x, finger.x + InputManager::HAND_OFFSET.x, 1e-3f);
    EXPECT_NEAR(hand.z, finger.z + InputManager::HAND_OFFSET.z, 1e-3f);

    ASSERT_TRUE(PlaceholderShown()) << "one fence crossed: the placeholder shows";
    EXPECT_EQ(input->fence.get(), ring[LEFT]);
    // The placeholder begins at the crossing with the fence, not at x -8 where the finger went
    // down; only its far end follows the finger.
    EXPECT_NEAR(input->fencePlaceholder->point1.x, -5.0f, 1e-4f);
    EXPECT_NEAR(input->fencePlaceholder->point2.x, -2.0f, 1e-4f);

    Lift({-2, 0});
    EXPECT_FALSE(PlaceholderShown()) << "lifting before a second fence cuts nothing";
    EXPECT_FALSE(Active(input->pole1));
    EXPECT_FALSE(Active(input->gesture));
    // The remembered fence must go with the lift, or the next touch would start with a first
    // crossing it never made.
    EXPECT_EQ(input->fence.get(), nullptr);
    EXPECT_TRUE(calls.empty());
}

TEST_F(InputManagerTest, ADragThatNeverMeetsAFenceShowsOnlyTheMarkers) {
    Drag({-2, -2}, {2, 2});
    EXPECT_TRUE(calls.empty());
    // The drag before this one shows that nothing is cut over a whole touch; this one keeps the
    // finger down, since the markers can be seen only while it draws.
    DragTo({-2, -2}, {2, 2});
    EXPECT_TRUE(Active(input->pole1));
    EXPECT_TRUE(Active(input->line));
    EXPECT_FALSE(PlaceholderShown());
    EXPECT_FALSE(input->forcedFence);
}

TEST_F(InputManagerTest, ATouchNearAFenceSnapsOntoItAndCutsFromThere) {
    struct Case {
        float fromCollider;
        bool snaps;
    };
    for (const Case c : {Case{1.2f, true}, Case{1.3f, false}}) {
        // The distance counts from the edge of the bar, not from the fence's line: 1.2 gives x
        // -3.575, which snaps, and 1.3 gives x -3.475, which does not.
        const float x = -5.0f + BAR_HALF_WIDTH + c.fromCollider;
        Down({x, 2});
        EXPECT_EQ(input->forcedFence, c.snaps) << c.fromCollider;
        EXPECT_EQ(PlaceholderShown(), c.snaps) << c.fromCollider;
        if (c.snaps) {
            // The start moves straight across onto the fence: x goes to -5 while y stays 2.
            const glm::vec3 start = input->pole1->transform()->position();
            EXPECT_NEAR(start.x, -5.0f, 1e-4f) << "onto the fence's line";
            EXPECT_NEAR(start.y, 2.0f, 1e-4f);
            EXPECT_EQ(start.z, InputManager::TOUCH_PLANE_Z);
            EXPECT_EQ(input->fence.get(), ring[LEFT]);
        }
        Lift({x, 2});
        Frames(1);
    }

    calls.clear();
    // The finger starts inside the pool and moves right, so it never crosses the left fence;
    // fence1 can only come from the snap.
    Drag({-4.0f, 2}, {8, 2});
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].fence1, ring[LEFT]);
    EXPECT_EQ(calls[0].fence2, ring[RIGHT]);
    EXPECT_NEAR(calls[0].point1.x, -5.0f, 1e-4f);
    EXPECT_NEAR(calls[0].point2.x, 5.0f, 1e-4f);
    EXPECT_FALSE(input->forcedFence) << "cleared by the cut";
}

TEST_F(InputManagerTest, ATouchOnAFenceBarSnapsToo) {
    for (const bool startInColliders : {true, false}) {
        // At x -5.1 the press is inside the bar, which reaches from -5.225 to -4.775. This setting
        // decides whether a physics query reports a collider it starts in, and the snap must work
        // either way.
        platform::Physics2D::queriesStartInColliders = startInColliders;
        calls.clear();
        Drag({-5.1f, 0}, {8, 0});
        ASSERT_EQ(calls.size(), 1u) << startInColliders;
        EXPECT_EQ(calls[0].fence1, ring[LEFT]);
        EXPECT_NEAR(calls[0].point1.x, -5.0f, 1e-4f) << startInColliders;
    }
}

TEST_F(InputManagerTest, ASnappedStartDraggedAwayFromThePoolCutsNothing) {
    // The press snaps to (-5, 0) and the line then leads away from the water, so there is no
    // second fence to meet.
    DragTo({-4.5f, 0}, {-12, 3});
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(PlaceholderShown()) << "the line keeps following the finger";
    EXPECT_NEAR(input->fencePlaceholder->point2.x, -12.0f, 1e-3f);
    Move({-12, 6});
    // From the snapped start at (-5, 0) the line to (8, 6) passes through the water and meets the
    // right fence at about y 4.6.
    Move({8, 6});
    EXPECT_EQ(calls.size(), 1u) << "swung back across the pool, it cuts";
}

TEST_F(InputManagerTest, ALineTheCutCannotMakeKeepsFollowingTheFinger) {
    cutsSucceed = false;
    DragTo({-8, 0}, {8, 0});
    // Refused requests are recorded too. How many there are is left open, as the input may ask
    // again while the finger moves.
    EXPECT_FALSE(calls.empty());
    EXPECT_FALSE(input->fenceBuilt);
    EXPECT_TRUE(PlaceholderShown());
    EXPECT_NEAR(input->fencePlaceholder->point2.x, 8.0f, 1e-3f);
    EXPECT_TRUE(Active(input->pole2));
}

TEST_F(InputManagerTest, TheFirstTouchOfALevelOverAControlNeitherStartsPlayNorDraws) {
    auto* canvas = platform::Canvas::Create("HUD");
    auto* button = platform::RectTransform::Create("Button", canvas->rectTransform());
    button->SetSizeDelta({300, 300});
    button->gameObject()->AddComponent<platform::Image>();
    const glm::vec2 onButton = button->WorldRect().center();

    platform::Input::QueuePointer(0, platform::PointerAction::Down, onButton);
    Frames(1);
    // Slides to the left of the pool and then right across it, a path that would cross two fences
    // if the press had counted.
    platform::Input::QueuePointer(0, platform::PointerAction::Move, Screen({-8, 0}));
    Frames(1);
    Move({8, 0});
    EXPECT_FALSE(input->firstTouch) << "play not started";
    EXPECT_FALSE(Active(input->pole1)) << "a press that slides off the control draws nothing";
    EXPECT_TRUE(calls.empty());
    Lift({8, 0});
    Frames(1);

    DragTo({-8, 3}, {8, 3});
    EXPECT_TRUE(input->firstTouch) << "the next touch elsewhere starts play";
    EXPECT_EQ(calls.size(), 1u) << "and draws in the same touch";
}

TEST_F(InputManagerTest, LoseFlashesTheDrawnFenceRedUntilRevived) {
    // A reference, so later reads see the live colour, while `own` below is a copy from before the
    // flashing.
    platform::Material& bar = input->fencePlaceholder->mesh->material();
    const platform::Color own = bar.color;
    DragTo({-8, 0}, {-2, 0});
    input->Lose();
    EXPECT_FALSE(input->enabled());
    EXPECT_FALSE(Active(input->gesture));
    EXPECT_EQ(bar.color.g, 0.0f) << "starts red";
    Frames(20);
    EXPECT_GT(bar.color.g, 0.0f) << "and returns towards its own colour";
    Move({8, 0});
    EXPECT_TRUE(calls.empty()) << "a disabled input ignores the finger";

    input->Revived();
    EXPECT_TRUE(input->enabled());
    EXPECT_EQ(bar.color, own);
    // Time enough for a flash still running to show itself by changing the colour again.
    Frames(40);
    EXPECT_EQ(bar.color, own) << "the flashing is over";
    input->Lose();
    // The second call comes while the bar is red. If it stored that as the colour to return to,
    // Revived would leave the bar red.
    input->Lose();
    input->Revived();
    EXPECT_EQ(bar.color, own) << "a second Lose while flashing keeps the real colour";
}

TEST_F(InputManagerTest, WaitForNextTouchHoldsTheInputUntilAFreshTouch) {
    platform::Material& bar = input->fencePlaceholder->mesh->material();
    const platform::Color own = bar.color;
    DragTo({-8, 0}, {-2, 0});
    input->Lose();
    // Lose has switched the input off; this switches it on again but holds it, so it can notice
    // the next press while ignoring the finger that is still down.
    input->WaitForNextTouch();
    EXPECT_TRUE(input->enabled());
    Move({8, 0});
    EXPECT_TRUE(calls.empty()) << "held until the finger lifts";
    Lift({8, 0});
    Frames(1);
    // Lifting does not end the flashing; only the next press does.
    EXPECT_NE(bar.color, own) << "still flashing";

    Down({-8, 2});
    EXPECT_EQ(bar.color, own) << "the fresh touch ends the flashing";
    EXPECT_FALSE(input->waitForTutorial);
    Move({8, 2});
    EXPECT_EQ(calls.size(), 1u);
}

/// Pools where the rules of a cut are decided: two fences side by side, and a pool with a notch.
class CutRulesTest : public InputFixture {};

TEST_F(CutRulesTest, CrossingsMustBeMoreThanTwoAndAHalfApart) {
    struct Case {
        float width;
        bool cuts;
    };
    // The fences stand at x 0 and x `width`, so a level line crosses them exactly `width` apart.
    // The limit itself is not enough: 2.5 cuts nothing, 2.6 does.
    for (const Case c : {Case{2.5f, false}, Case{2.6f, true}}) {
        for (auto* f : ring)
            f->Destroy();
        ring.clear();
        creator->fences.clear();
        calls.clear();
        const std::array<glm::vec2, 4> strip{{{0, -5}, {0, 5}, {c.width, 5}, {c.width, -5}}};
        Ring(strip);
        // The input is made once, after the first ring exists, and kept for the second case.
        if (!input)
            MakeInput();
        DragTo({-2, 0}, {c.width + 2, 0});
        EXPECT_EQ(calls.size(), c.cuts ? 1u : 0u) << c.width;
        if (!c.cuts) {
            EXPECT_TRUE(PlaceholderShown());
            EXPECT_NEAR(input->fencePlaceholder->point2.x, c.width + 2, 1e-3f)
                << "the placeholder keeps following the finger";
        }
        Lift({c.width + 2, 0});
        Frames(1);
    }
}

TEST_F(CutRulesTest, TwoHitsOnOneFenceNeverCut) {
    // One fence whose object carries a second bar 6 to the side, against two fences.
    for (const bool oneFence : {true, false}) {
        calls.clear();
        game::Fence* first = MakeFence({0, -5}, {0, 5});
        game::Fence* other = nullptr;
        if (oneFence) {
            // The second bar belongs to the same fence but stands at x 6, where the other case has
            // a fence of its own. Both cases then cross bars 6 apart, and only whose bars they are
            // differs.
            auto* bar = first->gameObject()->AddComponent<platform::BoxCollider2D>();
            bar->SetSize({0.45f, 1.0f});
            bar->SetOffset({6.0f, 0.0f});
        } else {
            other = MakeFence({6, -5}, {6, 5});
            auto* mirrored = MakeFence({-6, -5}, {-6, 5});
            // The drag starts at x -3, midway between the mirrored fence and the first, and runs
            // right, so it never meets the mirrored one.
            ring = {first, other, mirrored};
        }
        if (!input)
            MakeInput();
        Drag({-3, 0}, {9, 0});
        EXPECT_EQ(calls.size(), oneFence ? 0u : 1u) << oneFence;
        // Destroyed by itself and skipped in the loop, so it goes once whether or not the ring
        // holds it.
        first->Destroy();
        for (auto* f : ring)
            if (f != first)
                f->Destroy();
        Frames(1);
    }
}

TEST_F(CutRulesTest, AStretchOutsideTheWaterCutsNothing) {
    // A pool with a notch cut into its top: a line from the water through the notch crosses out
    // and back in.
    const std::array<glm::vec2, 8> notched{
        {{-6, -5}, {-6, 5}, {-2, 5}, {-2, 0}, {2, 0}, {2, 5}, {6, 5}, {6, -5}}};
    // At height 3 the line crosses the notch's sides at x -2 and x 2. They are 4 apart, far enough
    // for a cut, so only the dry stretch between them can be the reason for refusing.
    Ring(notched);
    MakeInput();
    DragTo({-4, 3}, {4, 3});
    EXPECT_TRUE(calls.empty()) << "out of the water and back in";
    EXPECT_TRUE(PlaceholderShown());
    EXPECT_NEAR(input->fencePlaceholder->point2.x, 4.0f, 1e-3f);
    Lift({4, 3});
    Frames(1);
    // Also two crossings 4 apart, at x -6 and x -2, but with water between them, so this one cuts.
    Drag({-8, 3}, {-1, 3});
    EXPECT_EQ(calls.size(), 1u) << "from outside across the water to the notch";
}

}  // namespace
}  // namespace input_test
