/*
 * Checks how queued pointer events become touches with a phase, one engine step at a time. Events
 * come either from direct calls or from a text script whose coordinates are fractions of the
 * screen. Input is reached through static calls, so a test queues or loads first, steps the
 * engine, and only then reads the touches. Two tests skip the engine and examine the parser's
 * event list directly.
 */
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"

namespace platform {
namespace {

class InputTest : public ::testing::Test {
  protected:
    // EXPECT is used because ASSERT can only return from a void function. A missing finger fails
    // the test there, and the Canceled fallback merely avoids dereferencing null.
    TouchPhase PhaseOf(int finger) {
        const Touch* t = Input::FindTouch(finger);
        EXPECT_NE(t, nullptr) << "finger " << finger;
        return t ? t->phase : TouchPhase::Canceled;
    }
    Engine engine;
};

TEST_F(InputTest, PhasesOfOneTouchAcrossFrames) {
    Input::QueuePointer(3, PointerAction::Down, {10, 20});
    engine.Step(1.0f / 60);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(10, 20));

    engine.Step(1.0f / 60);
    EXPECT_EQ(PhaseOf(3), TouchPhase::Stationary);

    Input::QueuePointer(3, PointerAction::Move, {15, 20});
    Input::QueuePointer(3, PointerAction::Move, {18, 24});
    engine.Step(1.0f / 60);
    EXPECT_EQ(PhaseOf(3), TouchPhase::Moved);
    // The delta runs from the position of the previous frame, not of the previous event: (18, 24)
    // - (10, 20) = (8, 4).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(8, 4)) << "moves of a frame add up";

    Input::QueuePointer(3, PointerAction::Up, {18, 24});
    engine.Step(1.0f / 60);
    EXPECT_EQ(PhaseOf(3), TouchPhase::Ended);
    // Ended is visible for exactly one frame; the next step drops the touch.
    engine.Step(1.0f / 60);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, QuickTapBetweenFramesIsSeenAsBeganThenEnded) {
    Input::QueuePointer(0, PointerAction::Down, {5, 5});
    Input::QueuePointer(0, PointerAction::Up, {5, 5});
    Input::QueuePointer(0, PointerAction::Down, {7, 7});
    std::vector<TouchPhase> seen;
    // All three events wait in the queue before the first step, yet each step may apply only one
    // phase change of a finger. Steps 1 to 3 show the down, the up and the second down, and step 4
    // finds nothing left to apply.
    for (int i = 0; i < 4; ++i) {
        engine.Step(1.0f / 60);
        if (const Touch* t = Input::FindTouch(0))
            seen.push_back(t->phase);
    }
    EXPECT_EQ(seen, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended,
                                             TouchPhase::Began, TouchPhase::Stationary}));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(7, 7));
}

TEST_F(InputTest, SeveralFingersAndTheMouseAsFingerZero) {
    Input::QueuePointer(0, PointerAction::Down, {1, 1});
    Input::QueuePointer(1, PointerAction::Down, {2, 2});
    engine.Step(1.0f / 60);
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1)) << "only the left button exists";

    Input::QueuePointer(0, PointerAction::Up, {1, 1});
    Input::QueuePointer(1, PointerAction::Move, {4, 2});
    engine.Step(1.0f / 60);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(PhaseOf(1), TouchPhase::Moved);
    // This step removes the ended finger 0, so finger 1 moves to index 0: an index into the
    // touches is not a finger id.
    engine.Step(1.0f / 60);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(InputTest, CancelEndsEveryTouch) {
    Input::QueuePointer(0, PointerAction::Down, {1, 1});
    Input::QueuePointer(2, PointerAction::Down, {1, 1});
    engine.Step(1.0f / 60);
    Input::CancelAll();
    engine.Step(1.0f / 60);
    EXPECT_EQ(PhaseOf(0), TouchPhase::Canceled);
    EXPECT_EQ(PhaseOf(2), TouchPhase::Canceled);
    engine.Step(1.0f / 60);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ScriptedDragProducesBeganMovedEnded) {
    // Finger 1 goes down in frame 2 at y 0.25, moves in frames 3 to 6 through 0.375, 0.5 and 0.625
    // to 0.75, and lifts in frame 7. That makes six sightings, with index 4 being the last move.
    ASSERT_TRUE(Input::LoadScriptText("# a short swipe up\n2 drag 1 0.5 0.25 0.5 0.75 4\n"));
    std::vector<TouchPhase> phases;
    std::vector<float> ys;
    for (int i = 0; i < 10; ++i) {
        engine.Step(1.0f / 60);
        if (const Touch* t = Input::FindTouch(1)) {
            phases.push_back(t->phase);
            ys.push_back(t->position.y / static_cast<float>(Screen::height()));
        }
    }
    using P = TouchPhase;
    EXPECT_EQ(phases, (std::vector<P>{P::Began, P::Moved, P::Moved, P::Moved, P::Moved, P::Ended}));
    ASSERT_EQ(ys.size(), 6u);
    EXPECT_FLOAT_EQ(ys.front(), 0.25f);
    EXPECT_FLOAT_EQ(ys[4], 0.75f);
    EXPECT_FALSE(Input::IsScriptPlaying());
}

TEST_F(InputTest, ScriptedTouchesAreScaledToTheScreenAsItIsNow) {
    struct Case {
        const char* how;
        void (*resize)();
        glm::vec2 pixels;
    };
    // Expected pixels are the fractions (0.5, 0.25) times the current size: 540 x 960 gives (270,
    // 240), 300 x 200 gives (150, 50).
    const Case cases[] = {
        {"the window's size", [] { Screen::SetTargetSize(540, 960); }, {270, 240}},
        {"a chosen resolution", [] { Screen::SetResolution(300, 200); }, {150, 50}},
        {"back to the reference screen", [] { Screen::ResetForTests(); }, {540, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        c.resize();
        ASSERT_TRUE(Input::LoadScriptText("0 tap 4 0.5 0.25\n"));
        engine.Step(1.0f / 60);
        const Touch* t = Input::FindTouch(4);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->position, c.pixels);
        // The first of these steps plays the tap's up and the second removes the touch, so finger
        // 4 is free again for the next case.
        engine.Step(1.0f / 60);
        engine.Step(1.0f / 60);
    }
    Screen::ResetForTests();
}

TEST_F(InputTest, BadScriptLinesAreReportedWithTheirNumberAndSkipped) {
    std::vector<std::string> warnings;
    // The listener writes into a local vector by reference, so it has to be removed before the
    // test returns.
    auto h = Log::AddListener([&](const LogEntry& e) {
        if (e.level == LogLevel::Warning)
            warnings.push_back(e.message);
    });
    Log::SetStderrEnabled(false);
    auto events = Input::ParseScript(
        "0 down 0 0.1 0.1\n"
        "1 jump 0 0.1 0.1\n"
        "\n"
        "x move 0 0.2 0.2   # frame is not a number\n"
        "3 move 0 0.2\n"
        "4 drag 0 0 0 1 1 0\n"
        "5 up 0 0.3 0.3 extra\n"
        "1 tap 2 0.5 0.5\n" +
            std::string(1000000, '7') + " down 0 0.1 0.1\n",
        "swipe.txt");
    Log::SetStderrEnabled(true);
    Log::RemoveListener(h);
    ASSERT_EQ(warnings.size(), 6u);
    EXPECT_LT(warnings[5].size(), 200u) << "a long word is quoted short";
    for (auto [i, line] : {std::pair{0, 2}, {1, 4}, {2, 5}, {3, 6}, {4, 7}})
        EXPECT_NE(warnings[static_cast<std::size_t>(i)].find("swipe.txt:" + std::to_string(line)),
                  std::string::npos)
            << warnings[static_cast<std::size_t>(i)];
    ASSERT_EQ(events.size(), 3u) << "the down and the tap's down and up remain";
    EXPECT_EQ(events[1].fingerId, 2);
    EXPECT_EQ(events[2].frame, 2);
    EXPECT_EQ(events[2].action, PointerAction::Up);
}

// Overlapping strokes of every kind, lines out of frame order: events of one frame come in line
// order, each stroke's in its own order.
TEST_F(InputTest, ScriptEventsComeFrameByFrameInLineOrder) {
    const auto events = Input::ParseScript(
        "3 up 0 0.5 0.5\n"
        "1 drag 1 0 0 1 1 2\n"
        "0 down 0 0.5 0.5\n"
        "2 tap 2 0.2 0.2\n");
    using A = PointerAction;
    const std::vector<std::tuple<int, A, int, float>> expected = {
        {0, A::Down, 0, 0.5f}, {1, A::Down, 1, 0.0f}, {2, A::Move, 1, 0.5f}, {2, A::Down, 2, 0.2f},
        {3, A::Up, 0, 0.5f},   {3, A::Move, 1, 1.0f}, {3, A::Up, 2, 0.2f},   {4, A::Up, 1, 1.0f}};
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        const auto [frame, action, finger, x] = expected[i];
        EXPECT_EQ(events[i].frame, frame) << i;
        EXPECT_EQ(events[i].action, action) << i;
        EXPECT_EQ(events[i].fingerId, finger) << i;
        EXPECT_FLOAT_EQ(events[i].position.x, x) << i;
    }
}

// A few lines of very long drags play frame by frame: loading them costs next to nothing.
TEST_F(InputTest, LongDragsAreNotExpandedUpFront) {
    std::string script;
    for (int finger = 0; finger < 100; ++finger)
        script += "0 drag " + std::to_string(finger) + " 0 0 1 1 1000000\n";
    // ru_maxrss is the peak resident size, so the difference is how far the peak rose, with 64 MiB
    // allowed. Expanding 100 drags of 1,000,000 moves would create 100 million events and go far
    // past that.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    ASSERT_TRUE(Input::LoadScriptText(script));
    for (int i = 0; i < 3; ++i)
        engine.Step(1.0f / 60);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes";
    EXPECT_EQ(Input::touchCount(), 100);
    // Even a move of one millionth of the screen per frame counts as Moved, not Stationary.
    EXPECT_EQ(PhaseOf(99), TouchPhase::Moved);
    EXPECT_TRUE(Input::IsScriptPlaying());
}

TEST_F(InputTest, MissingScriptFileFails) {
    Log::SetStderrEnabled(false);
    EXPECT_FALSE(Input::LoadScript("/nonexistent/touches.txt"));
    Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace platform
