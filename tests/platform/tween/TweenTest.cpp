/*
 * Checks single tweens: easing, loops, delays, start values, time scale, targets, callbacks and
 * the life of their handles. Most tests tween the fixture's value through a setter that also
 * counts its calls, so a test can tell "set to the same value" from "not set at all". Time passes
 * through engine frames, while calls such as Complete, Kill, Rewind and From act at once and are
 * checked without a frame in between. Finished tweens are killed unless the settings say
 * otherwise, and their records are reused, so several tests check that old handles and old targets
 * do not reach newer tweens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

namespace platform {
namespace {

// Frames of a quarter second: exact in binary, and below the longest scaled step of a frame.
constexpr float FRAME = 0.25f;

class TweenTest : public ::testing::Test {
  protected:
    // No target and no ease are set, so a test gets the defaults unless it changes them. Tweens
    // made here write the same value, so two running together overwrite each other.
    Tween Value(float end, float seconds) {
        return Tween::To([this] { return value; },
                         [this](float v) {
                             value = v;
                             ++sets;
                         },
                         end, seconds);
    }
    void Frames(int n) { engine.RunFrames(n, FRAME); }

    Engine engine;
    float value = 0.0f;
    int sets = 0;
    std::vector<std::string> log;
};

TEST_F(TweenTest, ValueFollowsItsEaseAndTheDefaultEaseIsOutQuad) {
    struct Case {
        Ease ease;  // Default: not set
        float atQuarter, atHalf;
    };
    // The default row follows 1 - (1 - t)^2: at a quarter 8 * (1 - 0.5625) = 3.5, at half 8 * 0.75
    // = 6. InQuad follows t^2: 8 / 16 = 0.5, then 8 / 4 = 2.
    for (const Case& c : {Case{Ease::Default, 8 * (1 - 0.75f * 0.75f), 6.0f},
                          Case{Ease::Linear, 2.0f, 4.0f}, Case{Ease::InQuad, 0.5f, 2.0f}}) {
        value = 0.0f;
        Tween t = Value(8.0f, 1.0f);
        if (c.ease != Ease::Default)
            t.SetEase(c.ease);
        Frames(1);
        EXPECT_FLOAT_EQ(value, c.atQuarter) << static_cast<int>(c.ease);
        Frames(1);
        EXPECT_FLOAT_EQ(value, c.atHalf) << static_cast<int>(c.ease);
        // The percentage measures time, not the eased value, so it is one half for each ease.
        EXPECT_NEAR(t.ElapsedPercentage(), 0.5f, 1e-6);
        Frames(2);
        EXPECT_FLOAT_EQ(value, 8.0f);
        EXPECT_FALSE(t.IsActive()) << "finished tweens are killed";
    }
}

TEST_F(TweenTest, SettingsChangeTheDefaultsOfLaterTweens) {
    Tween::Init({.defaultEase = Ease::Linear, .defaultAutoKill = false});
    Tween t = Value(8.0f, 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(value, 2.0f);
    Frames(3);
    EXPECT_TRUE(t.IsActive() && t.IsComplete()) << "kept when auto-kill is off";
    EXPECT_FALSE(t.IsPlaying());
    // The value stands at 8 now. Reaching 4 after half a second shows that the restart goes from
    // the captured start 0; a start read again would be 8 and never move.
    t.Restart();
    Frames(2);
    EXPECT_FLOAT_EQ(value, 4.0f);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    struct Case {
        LoopType type;
        int loops;
        float at1_25, at1_75, atEnd;
    };
    // 0 -> 4 in 1 s, linear; read at 1.25 s, 1.75 s and after the last loop.
    for (const Case& c :
         {Case{LoopType::Restart, 3, 1, 3, 4}, Case{LoopType::Yoyo, 3, 3, 1, 4},
          Case{LoopType::Yoyo, 2, 3, 1, 0}, Case{LoopType::Incremental, 3, 5, 7, 12}}) {
        value = 0.0f;
        int steps = 0, completes = 0;
        Value(4.0f, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        Frames(5);
        EXPECT_FLOAT_EQ(value, c.at1_25) << static_cast<int>(c.type) << " x" << c.loops;
        Frames(2);
        EXPECT_FLOAT_EQ(value, c.at1_75) << static_cast<int>(c.type) << " x" << c.loops;
        // Runs past the last loop: with 3 loops, 19 frames against the 12 needed. The extra frames
        // show that the counters stay put, and the tween is over before the locals it refers to go
        // away.
        Frames(4 * c.loops);
        EXPECT_FLOAT_EQ(value, c.atEnd) << static_cast<int>(c.type) << " x" << c.loops;
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    bool completed = false;
    Tween t = Value(4.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
        completed = true;
    });
    Frames(41);  // 10.25 s: the 21st half-second is on its way back
    // Forty frames make 20 whole passes, and the next frame is half way through a pass, where a
    // linear value between 0 and 4 is 2 in either direction.
    EXPECT_FLOAT_EQ(value, 2.0f);
    t.Complete();
    EXPECT_TRUE(t.IsPlaying()) << "completing an endless tween has no effect";
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, FromTweensJumpToTheirStartAtOnce) {
    struct Case {
        const char* what;
        float startValue;
        float expectedAtCreation, expectedEnd;
        void (*configure)(Tween&);
    };
    for (const Case& c : {
             // A bare From() swaps the ends: the given 10 becomes the start, and the value held at
             // that moment, 2, becomes the end. From(1.5f) replaces just the start and keeps 10 as
             // the end.
             Case{"From()", 2.0f, 10.0f, 2.0f, [](Tween& t) { t.From(); }},
             Case{"From(value)", 2.0f, 1.5f, 10.0f, [](Tween& t) { t.From(1.5f); }},
             Case{"relative From()", 2.0f, 12.0f, 2.0f, [](Tween& t) { t.SetRelative().From(); }},
         }) {
        value = c.startValue;
        Tween t = Value(10.0f, 0.5f).SetDelay(1.0f);
        c.configure(t);
        EXPECT_FLOAT_EQ(value, c.expectedAtCreation) << c.what;
        Frames(2);
        EXPECT_FLOAT_EQ(value, c.expectedAtCreation) << c.what << ": held through the delay";
        // Two more frames finish the 1 s delay and two play the 0.5 s tween.
        Frames(4);
        EXPECT_FLOAT_EQ(value, c.expectedEnd) << c.what;
    }
}

TEST_F(TweenTest, RelativeEndIsAddedToTheStart) {
    value = 2.0f;
    Value(3.0f, 0.5f).SetRelative();
    Frames(2);
    EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST_F(TweenTest, DelayHoldsTheStartAndStartValueIsReadWhenItEnds) {
    int starts = 0;
    // The delay ends in the middle of the third frame, so the test also covers the time left over
    // in that frame.
    Value(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.625f).OnStart([&] { ++starts; });
    Frames(2);
    EXPECT_EQ(sets, 0);
    EXPECT_EQ(starts, 0);
    value = 6.0f;  // moved by someone else during the delay
    Frames(1);     // 0.125 s past the delay
    EXPECT_EQ(starts, 1);
    // The start is the 6 written during the delay, not the 0 at creation, and the leftover 0.125 s
    // already counts: 6 + 4 * 0.125 = 6.5.
    EXPECT_FLOAT_EQ(value, 6.5f);
    Frames(4);
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(value, 10.0f);
}

TEST_F(TweenTest, TimeScaleZeroHoldsScaledTweensButNotRealTimeOnes) {
    float real = 0.0f;
    bool scaledCall = false, realCall = false;
    Value(1.0f, 1.0f).SetEase(Ease::Linear);
    Tween::To([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    Tween::DelayedCall(0.5f, [&] { scaledCall = true; });
    Tween::DelayedCall(
        0.5f, [&] { realCall = true; }, true);
    Frames(1);
    Time::SetTimeScale(0.0f);
    // Real time reaches 0.75 s, past the 0.5 s call, while scaled time stays at 0.25 s. The later
    // frame at scale 1 brings it to 0.5 s, just enough for the scaled call.
    Frames(2);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_FLOAT_EQ(real, 0.75f);
    EXPECT_FALSE(scaledCall);
    EXPECT_TRUE(realCall);
    Time::SetTimeScale(1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_TRUE(scaledCall);
}

TEST_F(TweenTest, VirtualValuesRunWithoutAProperty) {
    std::vector<float> seen;
    Tween::Virtual(0.65f, 5.45f, 2.0f, [&](float v) { seen.push_back(v); })
        .SetEase(Ease::Linear)
        .SetLoops(-1);
    Frames(9);
    ASSERT_EQ(seen.size(), 9u);
    // Index 3 is the fourth frame, at 1 s of 2, so half of the range 5.45 - 0.65 = 4.8 is added.
    // Index 8 is at 2.25 s, an eighth into the second loop.
    EXPECT_FLOAT_EQ(seen[3], 0.65f + 4.8f * 0.5f);
    EXPECT_FLOAT_EQ(seen[8], 0.65f + 4.8f * 0.125f) << "endless: back from the start";
}

TEST_F(TweenTest, KillAndCompleteByTarget) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    float other = 0.0f;
    int completes = 0, kills = 0;
    Value(8.0f, 1.0f).SetTarget(a).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Tween::To([&] { return other; }, [&](float v) { other = v; }, 4.0f, 1.0f)
        .SetTarget(a)
        .OnComplete([&] { ++completes; });
    Tween onB = Value(8.0f, 1.0f).SetTarget(b);
    Frames(1);
    EXPECT_EQ(Tween::PlayingCount(a), 2);

    EXPECT_EQ(Tween::Complete(a), 2);
    // Checked on other because value is also written by the tween on b.
    EXPECT_FLOAT_EQ(other, 4.0f);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(kills, 1) << "completed, then auto-killed";
    EXPECT_EQ(Tween::PlayingCount(a), 0);
    EXPECT_TRUE(onB.IsPlaying()) << "other targets are left alone";
    EXPECT_EQ(Tween::Complete(a), 0);
    // Besides looking for a second OnComplete, these frames let the tween on b run out, so it no
    // longer writes value in the part below.
    Frames(4);
    EXPECT_EQ(completes, 2) << "OnComplete runs once";

    value = 0.0f;
    Value(8.0f, 1.0f).SetTarget(a);
    Frames(1);
    const float before = value;
    EXPECT_EQ(Tween::Kill(a), 1);
    Frames(2);
    EXPECT_FLOAT_EQ(value, before) << "killed without completing";
    Value(8.0f, 1.0f).SetTarget(a);
    // The second argument asks for completion before the kill, so the end value 8 is set at once.
    EXPECT_EQ(Tween::Kill(a, true), 1);
    EXPECT_FLOAT_EQ(value, 8.0f);
}

TEST_F(TweenTest, KillByTargetGoesInCreationOrderAndFollowsRetargeting) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    // Declared ahead of the tweens because the fourth one's OnKill assigns it. That callback adds
    // a tween to the very target being killed, which must neither be killed in the same call nor
    // counted.
    Tween madeInKill;
    Value(8.0f, 1.0f).SetTarget(a).OnKill([&] { log.push_back("1"); });
    Tween second = Value(8.0f, 1.0f).SetTarget(b).OnKill([&] { log.push_back("2"); });
    Tween third = Value(8.0f, 1.0f).SetTarget(a).OnKill([&] { log.push_back("3"); });
    Value(8.0f, 1.0f).SetTarget(a).OnKill([&] {
        log.push_back("4");
        madeInKill = Value(8.0f, 1.0f).SetTarget(a);
    });
    // After these two changes a owns the first, second and fourth tweens and b the third. The log
    // 1, 2, 4 shows that order comes from creation, not from when the target was set.
    second.SetTarget(a);  // made second: killed second
    third.SetTarget(b);
    EXPECT_EQ(Tween::PlayingCount(a), 3);
    EXPECT_EQ(Tween::Kill(a), 3);
    EXPECT_EQ(log, (std::vector<std::string>{"1", "2", "4"}));
    EXPECT_TRUE(madeInKill.IsActive()) << "a tween made while killing is left";
    EXPECT_TRUE(third.IsActive());
    EXPECT_EQ(Tween::PlayingCount(a), 1);
    EXPECT_EQ(Tween::PlayingCount(b), 1);

    // Freed records are reused by later tweens, which do not answer for their old targets.
    Frames(1);
    Value(8.0f, 1.0f).SetTarget(b);
    Value(8.0f, 1.0f);
    // Just the tween made inside OnKill. The untargeted tween must not be counted for a, even if
    // it took over a record that once belonged to it.
    EXPECT_EQ(Tween::PlayingCount(a), 1);
    EXPECT_EQ(Tween::PlayingCount(b), 2);
    log.clear();
    // A new OnKill replaces the earlier one: the log below has "3 again" but no "3".
    third.OnKill([&] { log.push_back("3 again"); });
    EXPECT_EQ(Tween::Kill(b), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"3 again"}));
    EXPECT_EQ(Tween::Kill(a), 1);
    EXPECT_EQ(Tween::PlayingCount(), 1) << "the untargeted one";

    // Many targets come and go; those that come back are found again.
    std::vector<GameObject*> many;
    // Enough targets to make the lookup by target grow and empty again, so that finding many[7]
    // afterwards, and nothing for many[8], is tested on a well-used table.
    for (int i = 0; i < 300; ++i) {
        many.push_back(GameObject::Create("m"));
        Value(8.0f, 1.0f).SetTarget(many.back());
    }
    for (GameObject* g : many)
        EXPECT_EQ(Tween::Kill(g), 1);
    Frames(1);
    Value(8.0f, 1.0f).SetTarget(many[7]);
    Value(8.0f, 1.0f).SetTarget(many[7]);
    EXPECT_EQ(Tween::PlayingCount(many[7]), 2);
    EXPECT_EQ(Tween::PlayingCount(many[8]), 0);
    EXPECT_EQ(Tween::Kill(many[7]), 2);
}

TEST_F(TweenTest, TweenOfADestroyedObjectIsKilledAndNeverSetsAgain) {
    struct Case {
        const char* what;
        int framesBefore;
        bool immediate;
        bool targetTheTransform;
    };
    for (const Case& c :
         {Case{"destroyed before its first frame", 0, false, false},
          Case{"destroyed while running", 2, false, false},
          Case{"destroyed at once", 2, true, false}, Case{"component target", 1, false, true}}) {
        GameObject* g = GameObject::Create("g");
        bool completed = false;
        Tween t = Value(8.0f, 1.0f).OnComplete([&] { completed = true; });
        if (c.targetTheTransform)
            t.SetTarget(g->transform());
        else
            t.SetTarget(g);
        Frames(c.framesBefore);
        // The count keeps growing over the cases, so each case compares with its own starting
        // point.
        const int setsBefore = sets;
        if (c.immediate)
            DestroyImmediate(g);
        else
            Destroy(g);
        // Five frames are 1.25 s, longer than the tween, so a surviving one would have set values
        // and completed.
        Frames(5);
        EXPECT_EQ(sets, setsBefore) << c.what;
        EXPECT_FALSE(t.IsActive()) << c.what;
        EXPECT_FALSE(completed) << c.what;
    }
}

TEST_F(TweenTest, FinishedHandlesStayHarmlessWhenTheirSlotIsReused) {
    Tween old = Value(1.0f, 0.25f);
    Frames(2);
    ASSERT_FALSE(old.IsActive());
    float other = 0.0f;
    Tween fresh = Tween::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
    // Without this the rest would prove nothing: the old handle has to point at a record that now
    // belongs to the new tween.
    ASSERT_EQ(TweenSystem::Live()->PoolSize(), 1u) << "the finished record was reused";
    old.Kill();
    old.Complete();
    old.Pause();
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_FALSE(old.IsPlaying());
    EXPECT_EQ(old.ElapsedPercentage(), 0.0f);
    // A handle that never had a tween accepts calls too and tests as false.
    Tween empty;
    empty.Kill();
    EXPECT_FALSE(empty);
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnTweenOrStartOthers) {
    // Kill itself from OnUpdate: no further value, no OnComplete.
    Tween self;
    bool completed = false;
    // The lambdas refer to self, which is assigned only after the tween is built. That works
    // because OnUpdate first runs in a frame. The value is set before OnUpdate, hence exactly one
    // set.
    self = Value(8.0f, 1.0f).OnUpdate([&] { self.Kill(); }).OnComplete([&] { completed = true; });
    Frames(4);
    EXPECT_EQ(sets, 1);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(self.IsActive());

    // Kill itself from OnStart: not even the first value is set.
    sets = 0;
    self = Value(8.0f, 1.0f).OnStart([&] { self.Kill(); });
    Frames(2);
    EXPECT_EQ(sets, 0);

    // Complete itself from OnUpdate: the end value, OnComplete once.
    int completes = 0;
    value = 0.0f;
    self = Value(8.0f, 1.0f).OnUpdate([&] { self.Complete(); }).OnComplete([&] { ++completes; });
    Frames(4);
    EXPECT_FLOAT_EQ(value, 8.0f);
    EXPECT_EQ(completes, 1);

    // Start another from OnComplete, and kill a later tween from OnStart of an earlier one.
    float chained = 0.0f;
    float victim = 0.0f;
    Tween victimTween;
    // Made before the victim and so handled before it in the same frame: its OnStart kills the
    // victim before that tween sets anything. Its 0.25 s also end in this frame, which starts the
    // chained tween.
    Value(1.0f, 0.25f).OnStart([&] { victimTween.Kill(); }).OnComplete([&] {
        Tween::To([&] { return chained; }, [&](float v) { chained = v; }, 1.0f, 0.5f)
            .SetEase(Ease::Linear);
    });
    victimTween = Tween::To([&] { return victim; }, [&](float v) { victim = v; }, 1.0f, 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(chained, 0.0f) << "a tween made during the pass starts next frame";
    EXPECT_FLOAT_EQ(victim, 0.0f) << "killed before its turn";
    Frames(1);
    // One frame of a 0.5 s tween: if it had already advanced in the frame that made it, this would
    // be 1.
    EXPECT_FLOAT_EQ(chained, 0.5f);
}

TEST_F(TweenTest, PausePlayRewindRestart) {
    int starts = 0;
    Tween t = Value(4.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.25f).OnStart([&] { ++starts; });
    // The first frame is spent on the delay, so 0.5 s of the tween has played.
    Frames(3);
    EXPECT_FLOAT_EQ(value, 2.0f);
    t.Pause();
    Frames(2);
    EXPECT_FLOAT_EQ(value, 2.0f);
    t.Play();
    Frames(1);
    EXPECT_FLOAT_EQ(value, 3.0f);
    t.Rewind();
    // Rewind writes the start value at once, without waiting for a frame.
    EXPECT_FLOAT_EQ(value, 0.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(value, 0.0f) << "rewound tweens are paused";
    t.Restart();
    Frames(1);
    EXPECT_FLOAT_EQ(value, 0.0f) << "the delay is waited again";
    Frames(1);
    EXPECT_FLOAT_EQ(value, 1.0f);
    // OnStart is not repeated by Restart, although the delay is.
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, SmoothedFrameTimeAveragesRealFrames) {
    Tween::SetSmoothFrameTime(true);
    Tween::Init();
    ASSERT_TRUE(Tween::SmoothFrameTime()) << "Init keeps the frame-time choice";
    // One unit per second, so value reads directly as the time the tween was given.
    Value(100.0f, 100.0f).SetEase(Ease::Linear);
    float smoothed = -1.0f, expected = 0.0f;
    for (float frame : {0.1f, 0.3f, 0.1f, 0.3f, 0.1f}) {
        // The first frame is taken as it is; later ones weigh 0.2 against 0.8 for the past. This
        // gives 0.1, 0.14, 0.132, 0.1656 and 0.15248, together about 0.69, against a raw sum of
        // 0.9.
        smoothed = smoothed < 0.0f ? frame : smoothed * 0.8f + frame * 0.2f;
        expected += smoothed;
        engine.Step(frame);
    }
    EXPECT_NEAR(value, expected, 1e-5);
    EXPECT_GT(std::abs(value - 0.9f), 0.05f) << "not the raw sum";
}

}  // namespace
}  // namespace platform
