/*
 * Checks how a sequence places tweens, pauses and callbacks on one timeline and plays them as a
 * unit. The tests build sequences from tweens that write the fixture's floats, advance the engine
 * in quarter-second frames, then compare the floats and the logged callback names with values
 * worked out by hand. The frames run so far fix the position on the timeline, so the order of
 * Frames calls and checks matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"

namespace platform {
namespace {

constexpr float FRAME = 0.25f;

class SequenceTest : public ::testing::Test {
  protected:
    // Linear ease makes an expected value a plain proportion of the elapsed time. The tween keeps
    // a reference to v, so v must outlive it.
    Tween Move(float& v, float end, float seconds) {
        return Tween::To([&v] { return v; }, [&v](float x) { v = x; }, end, seconds)
            .SetEase(Ease::Linear);
    }
    // The text is copied into the callback, while the log is reached through this, so entries
    // appear in the order the callbacks ran.
    std::function<void()> Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
    void Frames(int n) { engine.RunFrames(n, FRAME); }

    Engine engine;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(SequenceTest, AppendJoinAndInsertPlaceTweensOnOneTimeline) {
    Sequence::Create()
        .Append(Move(x, 1.0f, 1.0f))  // 0 .. 1
        .Join(Move(y, 2.0f, 0.5f))    // 0 .. 0.5
        .Append(Move(x, 3.0f, 1.0f))  // 1 .. 2, starting from where the first left x
        .Insert(0.5f, Move(z, 1.0f, 0.5f).SetDelay(0.5f));  // 1 .. 1.5
    struct Expect {
        int frames;
        float x, y, z;
    };
    // Frame counts add up, so the rows look at 0.25, 0.75, 1.25, 1.75 and 2 s. At 1.25 s the
    // second x tween is a quarter of the way from 1 to 3, giving 1.5, and z, held by its own delay
    // until 1 s, is half way.
    for (const Expect& e :
         {Expect{1, 0.25f, 1.0f, 0.0f}, Expect{2, 0.75f, 2.0f, 0.0f}, Expect{2, 1.5f, 2.0f, 0.5f},
          Expect{2, 2.5f, 2.0f, 1.0f}, Expect{1, 3.0f, 2.0f, 1.0f}}) {
        Frames(e.frames);
        EXPECT_FLOAT_EQ(x, e.x);
        EXPECT_FLOAT_EQ(y, e.y);
        EXPECT_FLOAT_EQ(z, e.z);
    }
}

TEST_F(SequenceTest, CallbacksAndIntervalsFireInTimelineOrder) {
    Sequence s =
        Sequence::Create()
            .AppendCallback(Note("begin"))
            .Append(Move(x, 1.0f, 0.5f).OnStart(Note("move start")).OnComplete(Note("move done")))
            .AppendInterval(0.5f)
            .AppendCallback(Note("after pause"))
            .InsertCallback(0.25f, Note("quarter"))
            .OnStart(Note("sequence start"))
            .OnComplete(Note("sequence done"));
    // Callbacks take no time: only the 0.5 s move and the 0.5 s pause count.
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    struct Expect {
        int frames;
        Log log;
    };
    for (const Expect& e :
         {Expect{1, {"sequence start", "begin", "move start", "quarter"}}, Expect{1, {"move done"}},
          Expect{1, {}}, Expect{1, {"after pause", "sequence done"}}, Expect{2, {}}}) {
        // Cleared for each row, so a row lists just what its own frames fired and an empty one
        // proves silence.
        log.clear();
        Frames(e.frames);
        EXPECT_EQ(log, e.log);
    }
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, EndlessRestartLoopsReplayFromTheCapturedStarts) {
    // The win screen's arrow: to 240, 0, -240, 0, half a second each, a 2 s cycle.
    int updates = 0, middles = 0;
    Sequence::Create()
        .Append(Move(x, 240.0f, 0.5f))
        .Append(Move(x, 0.0f, 0.5f))
        .Append(Move(x, -240.0f, 0.5f))
        .Append(Move(x, 0.0f, 0.5f))
        .InsertCallback(1.0f, [&] { ++middles; })
        .SetLoops(-1)
        .OnUpdate([&] { ++updates; });
    // Each frame covers half of a 0.5 s move, hence steps of 120. The ninth value lies in the
    // second loop, which starts from 0 again.
    for (float expected : {120.0f, 240.0f, 120.0f, 0.0f, -120.0f, -240.0f, -120.0f, 0.0f, 120.0f,
                           240.0f, 120.0f, 0.0f, -120.0f}) {
        Frames(1);
        EXPECT_FLOAT_EQ(x, expected) << "after " << updates << " frames";
    }
    EXPECT_EQ(updates, 13);
    EXPECT_EQ(middles, 2) << "once per loop, at 1 s and 3 s";
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    Sequence::Create()
        .Append(Move(x, 1.0f, 0.5f))
        .Append(Move(y, 1.0f, 0.5f))
        .SetLoops(2, LoopType::Yoyo);
    Frames(5);  // 1.25 s: on the way back, y is half undone
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(y, 0.5f);
    Frames(3);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
}

TEST_F(SequenceTest, NestedSequencesAndPrependedTime) {
    Sequence inner = Sequence::Create().Append(Move(x, 1.0f, 0.5f)).AppendCallback(Note("inner"));
    // The prepended pause shifts what is already there: x runs from 0.5 to 1 s, y from 1 to 1.5 s.
    Sequence outer =
        Sequence::Create().Append(inner).Append(Move(y, 1.0f, 0.5f)).PrependInterval(0.5f);
    EXPECT_FLOAT_EQ(outer.Duration(), 1.5f);
    EXPECT_TRUE(inner.IsNested());
    inner.Kill();
    EXPECT_TRUE(inner.IsActive()) << "a nested sequence is controlled through its parent";
    Frames(2);
    EXPECT_FLOAT_EQ(x, 0.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_EQ(log, Log{"inner"});
    EXPECT_FLOAT_EQ(y, 0.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(y, 1.0f);
    EXPECT_FALSE(inner.IsActive()) << "dies with its parent";
}

TEST_F(SequenceTest, ACallbackMayKillItsSequence) {
    // Declared before it is built because the callback refers to it; the callback runs in a later
    // frame, when the handle has been assigned.
    Sequence s;
    s = Sequence::Create()
            .Append(Move(x, 1.0f, 0.5f))
            .AppendCallback([&] { s.Kill(); })
            .Append(Move(y, 1.0f, 0.5f))
            .OnComplete(Note("done"));
    Frames(4);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ADestroyedTargetInsideKillsTheWholeSequence) {
    GameObject* g = GameObject::Create("fish");
    int sets = 0;
    Sequence s =
        Sequence::Create()
            .Append(Move(x, 1.0f, 0.5f))
            .Append(Tween::To([] { return 0.0f; }, [&](float) { ++sets; }, 1.0f, 0.5f).SetTarget(g))
            .AppendCallback(Note("placed"));
    Frames(1);
    // Half of the first move has run, so the tween with this target has not started yet. Losing
    // the target still ends everything.
    Destroy(g);
    Frames(4);
    EXPECT_EQ(sets, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CompleteRunsTheRestOfTheTimelineAtOnce) {
    Sequence s = Sequence::Create()
                     .Append(Move(x, 1.0f, 0.5f))
                     .AppendCallback(Note("middle"))
                     .Append(Move(y, 1.0f, 0.5f))
                     .OnComplete(Note("done"));
    Frames(1);
    s.Complete();
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(y, 1.0f);
    EXPECT_EQ(log, (Log{"middle", "done"}));
}

}  // namespace
}  // namespace platform
