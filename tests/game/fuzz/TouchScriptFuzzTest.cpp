// Touch scripts, damaged: every line is either played or reported and skipped, and what is
// played is a list of events a frame loop can replay.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "tests/support/Mutator.h"
#include "tests/support/StorageTestSupport.h"

namespace platform {
namespace {

constexpr int ITERATIONS = 4000;
// One case in this many is also played for a few frames.
constexpr int PLAY_EVERY = 8;

class FuzzTouchScript : public ::testing::Test {
  protected:
    void Check(const std::string& text, int iteration) {
        SCOPED_TRACE(::testing::Message() << "case " << iteration << ": \"" << text << "\"");
        warnings_.lines.clear();
        const std::vector<ScriptedPointer> events = Input::ParseScript(text, "touches.txt");
        const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n') + 1);
        EXPECT_LE(warnings_.lines.size(), lines) << "at most one line of warning per line";
        for (const std::string& line : warnings_.lines) {
            EXPECT_EQ(line.rfind("touches.txt:", 0), 0u) << line;
            EXPECT_LT(line.size(), 400u) << "script text is quoted short";
        }
        EXPECT_TRUE(std::is_sorted(events.begin(), events.end(),
                                   [](const auto& a, const auto& b) { return a.frame < b.frame; }));
        for (const ScriptedPointer& e : events) {
            EXPECT_GE(e.frame, 0);
            EXPECT_GE(e.fingerId, 0);
            ASSERT_TRUE(std::isfinite(e.position.x) && std::isfinite(e.position.y))
                << e.position.x << " " << e.position.y;
        }
        if (iteration % PLAY_EVERY == 0) {
            Input::LoadScriptText(text, "touches.txt");
            for (int frame = 0; frame < 6; ++frame) {
                engine_.Step(1.0f / 60);
                for (const Touch& t : Input::touches())
                    EXPECT_TRUE(std::isfinite(t.position.x) && std::isfinite(t.position.y));
            }
            Input::ResetForTests();
        }
    }

    storage_test::WarningRecorder warnings_;
    Engine engine_;
};

TEST_F(FuzzTouchScript, MutatedScripts) {
    const std::vector<std::string> seeds = {
        "0 down 0 0.1 0.1\n3 move 0 0.5 0.5\n6 up 0 0.9 0.9\n",
        "1 tap 2 0.5 0.5\n0 tap 0 0.25 0.75  # two fingers\n",
        "# a cut across the pool\n0 drag 0 0.1 0.2 0.9 0.8 12\n\n20 drag 1 0.5 0 0.5 1 3\r\n",
        "5 down 1 0 0\n5 down 0 1 1\n6 up 1 0 0\n7 up 0 1 1\n",
    };
    std::vector<std::string> tokens = fuzz::CommonTokens();
    tokens.insert(tokens.end(), {"down ", "move ", "up ", "tap ", "drag ", " 0.5", " 1", " -1",
                                 "2147483647", "1e-45", " 100000"});
    fuzz::Mutator mutator(0x70C4ull, tokens, 1024);
    fuzz::CaseStream cases(mutator, seeds);
    for (int i = 0; i < ITERATIONS && !HasFailure(); ++i) {
        const std::string text = cases.Next();
        Check(text, i);
        if (warnings_.lines.empty())
            cases.Keep();
    }
}

// Cases the fuzzing found, kept so they stay fixed: frame numbers at the end of the int range
// (the tap's up and the drag's moves were one past it), a drag so long that building it ran
// out of memory, and positions that are not numbers at all.
TEST_F(FuzzTouchScript, OutOfRangeLinesAreSkipped) {
    const char* lines[] = {
        "2147483647 tap 0 0.5 0.5",    "2147483000 drag 0 0 0 1 1 1000",
        "0 drag 0 0 0 1 1 2000000000", "0 down 0 nan 0.5",
        "0 move 0 inf -inf",           "1000001 down 0 0.5 0.5",
        "0 drag 0 0 0 1 1 1000001",    "3 tap 0 infinity 0",
    };
    for (const char* line : lines) {
        Check(line, 1);
        EXPECT_EQ(warnings_.lines.size(), 1u) << line;
        EXPECT_TRUE(Input::ParseScript(line).empty()) << line;
    }
    EXPECT_EQ(Input::ParseScript("1000000 tap 0 0.5 0.5").size(), 2u)
        << "the last frame still plays";
}

}  // namespace
}  // namespace platform
