/*
 * Runs the animator on a small fish scene and checks which state it is in, how far the clip has
 * played and what the curves write. FishController builds the state graph, and the fixture
 * attaches it to a fresh fish with a Tail child and two bound callbacks. Tests then set parameters
 * and move time by hand with Advance, or through the engine's frame step where scaled time
 * matters. Parameters only take effect at the next advance, so a test sets them first, advances,
 * and then reads the state name, the transform or the values caught by the callbacks.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/anim/Animator.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {

using Mode = AnimatorConditionMode;
using Type = AnimatorControllerParameterType;

// A fish: two idle variations picked by "Random", a one-shot splash from any state, then out
// of the water. The tail is a child that wiggles.
std::shared_ptr<AnimatorController> FishController() {
    // The key times and values are picked so that expected poses can be worked out by hand. The
    // tail swings from -20 to 20 degrees and back in one second, Idle2 raises the fish by half a
    // unit per second, and the splash doubles its x and y scale while its alpha falls from 1 to 0.
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Random", Type::Float}, {"Splash", Type::Trigger}};
    AnimationClip idle{"Idle", 1.0f, true, {}};
    idle.EulerAngles("Tail", {}, {}, AnimationCurve::Linear({{0, -20}, {0.5f, 20}, {1, -20}}));
    AnimationClip idle2{"Idle2", 2.0f, true, {}};
    idle2.Position("", {}, AnimationCurve::Linear(0, 0, 2, 1));
    AnimationClip splash{"Splash", 0.5f, false, {}};
    splash.Scale("", AnimationCurve::Linear(0, 1, 0.5f, 2), AnimationCurve::Linear(0, 1, 0.5f, 2))
        .Tint("body", {}, {}, {}, AnimationCurve::Linear(0, 1, 0.5f, 0))
        .Float("_Wet", AnimationCurve::Steps({{0, 0}, {0.25f, 1}}));
    AnimationClip out{"Out", 1.0f, true, {}};
    // Idle comes first and is the state the tests expect at the start. The two idles point at each
    // other on opposite sides of 0.5. Splash has no condition on its way out and leaves only when
    // the clip has run to its end, normalized time 1.
    c->states = {
        {"Idle", idle, 1.0f, {{"Idle2", {{Mode::Greater, "Random", 0.5f}}}}},
        {"Idle2", idle2, 1.0f, {{"Idle", {{Mode::Less, "Random", 0.5f}}}}},
        {"Splash", splash, 1.0f, {{"Out", {}, true, 1.0f}}},
        {"Out", out, 1.0f, {}},
    };
    // Since this transition belongs to no single state, the trigger can interrupt either idle.
    c->anyStateTransitions = {{"Splash", {{Mode::If, "Splash"}}}};
    return c;
}

class AnimatorTest : public ::testing::Test {
  protected:
    // The tail exists and both callbacks are bound before the controller is set, because setting
    // it applies the first pose at once.
    void SetUp() override {
        fish = GameObject::Create("fish");
        tail = GameObject::Create("Tail", fish->transform())->transform();
        animator = fish->AddComponent<Animator>();
        animator->BindColor("body", [this](Color c) { tint = c; });
        animator->BindFloat("_Wet", [this](float v) { wet = v; });
        animator->SetController(FishController());
    }

    // Constructed before SetUp runs, so the engine is there when the objects are created. The raw
    // pointers below are never deleted by the fixture.
    Engine engine;
    GameObject* fish = nullptr;
    Transform* tail = nullptr;
    Animator* animator = nullptr;
    Color tint;
    // Starts at a value that no curve yields, so reading 0 later proves that the callback really
    // ran.
    float wet = -1.0f;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateWithDefaultsAndTheHashedParameterList) {
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // The curve starts at -20 degrees and the angle is read back in the range from 0 to 360, hence
    // 340.
    EXPECT_NEAR(tail->localEulerAngles().z, 340.0f, 1e-3f) << "first pose applied at once";
    ASSERT_EQ(animator->parameters().size(), 2u);
    EXPECT_EQ(animator->parameters()[0].nameHash(), Animator::StringToHash("Random"));
    EXPECT_EQ(animator->parameters()[1].type, Type::Trigger);
    EXPECT_EQ(animator->GetFloat("Random"), 0.0f);
    EXPECT_NE(Animator::StringToHash("Random"), Animator::StringToHash("Splash"));
}

TEST_F(AnimatorTest, TriggerMovesToItsStateOnceAndIsConsumed) {
    // The tests mix hashed and plain names on purpose: both must reach the same parameter.
    animator->SetTrigger(Animator::StringToHash("Splash"));
    EXPECT_TRUE(animator->GetBool("Splash"));
    animator->Advance(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Splash");
    EXPECT_FALSE(animator->GetBool("Splash")) << "consumed by the transition";
    animator->Advance(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Splash");
    // The advance that takes the transition leaves the new state at time 0, and only the second
    // one counts: 0.1 s of a 0.5 s clip is 0.2. Entering again would have put it back to 0.
    EXPECT_NEAR(animator->normalizedTime(), 0.2f, 1e-5f) << "not entered again";

    animator->Play("Idle");
    animator->SetTrigger("Splash");
    // Withdrawn before any advance could see it, so the any-state transition must not fire.
    animator->ResetTrigger("Splash");
    animator->Advance(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, FloatConditionsPickTheIdleVariation) {
    animator->SetFloat(Animator::StringToHash("Random"), 0.8f);
    animator->Advance(0.02f);
    EXPECT_EQ(animator->currentStateName(), "Idle2");
    animator->Advance(0.02f);
    EXPECT_EQ(animator->currentStateName(), "Idle2") << "stays while the condition is false";
    animator->SetFloat("Random", 0.2f);
    animator->Advance(0.02f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // Unlike a trigger, a float keeps its value after a transition has used it.
    EXPECT_FLOAT_EQ(animator->GetFloat("Random"), 0.2f);
}

TEST_F(AnimatorTest, OneShotClipLeavesAtItsEnd) {
    animator->SetTrigger("Splash");
    // A zero step is enough to take the transition, which puts the splash at exactly time 0 for
    // the sums below.
    animator->Advance(0.0f);
    ASSERT_EQ(animator->currentStateName(), "Splash");
    // 0.45 of 0.5 seconds is 0.9 of the clip, still short of the end. The next 0.1 carries it past
    // 1 and the exit is taken.
    animator->Advance(0.45f);
    EXPECT_EQ(animator->currentStateName(), "Splash");
    animator->Advance(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Out");
}

TEST_F(AnimatorTest, CurvesDriveTransformsAndBindingsAtChosenTimes) {
    ASSERT_TRUE(animator->Play("Splash"));
    struct Case {
        float seconds;  // since the splash began
        float scale, alpha, wetness;
    };
    const Case cases[] = {{0.0f, 1.0f, 1.0f, 0.0f},
                          {0.1f, 1.2f, 0.8f, 0.0f},
                          {0.3f, 1.6f, 0.4f, 1.0f},
                          {0.45f, 1.9f, 0.1f, 1.0f}};
    // The table holds times since the start, while Advance wants steps, so the loop feeds it
    // differences: 0, 0.1, 0.2 and 0.15. At 0.3 s, for example, the scale is 1 + 0.3 / 0.5 = 1.6
    // and the alpha is 1 - 0.6 = 0.4.
    float at = 0.0f;
    for (const Case& c : cases) {
        animator->Advance(c.seconds - at);
        at = c.seconds;
        EXPECT_NEAR(fish->transform()->localScale().x, c.scale, 1e-4f) << c.seconds;
        EXPECT_NEAR(fish->transform()->localScale().y, c.scale, 1e-4f) << c.seconds;
        EXPECT_FLOAT_EQ(fish->transform()->localScale().z, 1.0f) << "no curve: left as it is";
        EXPECT_NEAR(tint.a, c.alpha, 1e-4f) << c.seconds;
        EXPECT_EQ(tint.r, 1.0f);
        EXPECT_EQ(wet, c.wetness) << c.seconds;
    }
    // The looping tail wraps: 1.25 passes in is a quarter through the wiggle.
    animator->Play("Idle", 1.25f);
    // A quarter through lies midway between the keys -20 and 20, which is 0 degrees.
    EXPECT_NEAR(tail->localEulerAngles().z, 0.0f, 1e-3f);
    EXPECT_NEAR(AnimationCurve::Smooth({{0, 0}, {1, 1}, {2, 0}}).Evaluate(1.0f), 1.0f, 1e-6f);
    // The ease follows 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(AnimationCurve::EaseInOut(0, 0, 1, 1).Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f);
}

TEST_F(AnimatorTest, ATailThatIsReplacedOrComesLaterIsDrivenFromThen) {
    animator->Play("Idle", 0.25f);
    EXPECT_NEAR(tail->localEulerAngles().z, 0.0f, 1e-3f);
    // The tail goes and a new one of the same name grows: the wiggle moves to it.
    DestroyImmediate(tail->gameObject());
    // The fixture's tail pointer refers to the destroyed object from here on, so the test goes on
    // with the new one.
    Transform* grown = GameObject::Create("Tail", fish->transform())->transform();
    animator->Advance(0.25f);  // half-way: the top of the wiggle
    EXPECT_NEAR(grown->localEulerAngles().z, 20.0f, 1e-3f);
    // A fish that had no tail at all picks one up once it has one.
    GameObject* bare = GameObject::Create("bare");
    auto* other = bare->AddComponent<Animator>();
    other->SetController(FishController());
    other->Play("Idle", 0.5f);
    Transform* late = GameObject::Create("Tail", bare->transform())->transform();
    EXPECT_EQ(late->localEulerAngles().z, 0.0f) << "not driven before the next frame";
    // From 0.5 this reaches 0.75, the downward zero crossing. The step after it lands on 1.0,
    // which wraps to the first key at -20.
    other->Advance(0.25f);
    EXPECT_NEAR(late->localEulerAngles().z, 0.0f, 1e-3f);
    other->Advance(0.25f);
    EXPECT_NEAR(late->localEulerAngles().z, 340.0f, 1e-3f);  // -20 degrees
}

TEST_F(AnimatorTest, AdvancesInScaledTimeTimesSpeed) {
    // With the default of 0 the condition Random < 0.5 would send the fish straight back to Idle.
    animator->SetFloat("Random", 0.8f);  // stay in the second idle
    animator->Play("Idle2");
    engine.Step(0.5f);  // longer than a frame may take: clamped
    // Reads the limit from the clock instead of repeating it here. Idle2 lasts 2 seconds, so the
    // normalized time is half of the elapsed seconds.
    const float clamped = Time::deltaTime();
    EXPECT_NEAR(animator->normalizedTime(), clamped / 2.0f, 1e-5f);
    Time::SetTimeScale(0.0f);
    engine.Step(0.1f);
    EXPECT_NEAR(animator->normalizedTime(), clamped / 2.0f, 1e-5f) << "paused with the game";
    Time::SetTimeScale(1.0f);
    animator->speed = 2.0f;
    engine.Step(0.1f);
    // 0.1 s at double speed is 0.2 s of a 2 s clip, thus 0.1 more. The height curve rises by 1
    // over the same 2 seconds, so the position equals the normalized time.
    EXPECT_NEAR(animator->normalizedTime(), clamped / 2.0f + 0.1f, 1e-5f);
    EXPECT_NEAR(fish->transform()->localPosition().y, clamped / 2.0f + 0.1f, 1e-4f);
}

TEST_F(AnimatorTest, UnknownNamesAreIgnored) {
    animator->SetFloat("Nope", 1.0f);
    animator->SetTrigger("Nope");
    animator->SetBool("Random", true);   // wrong type
    animator->SetFloat("Splash", 3.0f);  // wrong type
    EXPECT_EQ(animator->GetFloat("Nope"), 0.0f);
    EXPECT_FALSE(animator->GetBool("Splash"));
    EXPECT_EQ(animator->GetFloat("Random"), 0.0f);
    EXPECT_FALSE(animator->Play("Nope"));
    EXPECT_FALSE(animator->HasState("Nope"));
    animator->Advance(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Idle");

    // A clip aimed at a missing child, an unbound colour, a transition to a missing state.
    auto c = std::make_shared<AnimatorController>();
    AnimationClip clip{"A", 1.0f, true, {}};
    clip.Position("Missing/Child", AnimationCurve::Constant(5), {})
        .Tint("nobody", AnimationCurve::Constant(0), {}, {});
    c->parameters = {{"Go", Type::Trigger}};
    // The first transition has its condition met but no state to go to. The second has a valid
    // target but tests a parameter that was never declared, so it must not fire either.
    c->states = {{"A", clip, 1.0f, {{"Nowhere", {{Mode::If, "Go"}}}, {"A", {{Mode::If, "Gone"}}}}}};
    animator->SetController(c);
    animator->SetTrigger("Go");
    animator->Advance(0.1f);
    EXPECT_EQ(animator->currentStateName(), "A");
    EXPECT_TRUE(animator->GetBool("Go")) << "not consumed by a transition that was not taken";

    // Removing the controller leaves an animator with no parameters and no state, and every call
    // on it must still do nothing quietly.
    animator->SetController(nullptr);
    animator->SetTrigger("Go");
    animator->Advance(0.1f);
    EXPECT_TRUE(animator->parameters().empty());
    EXPECT_EQ(animator->currentStateName(), "");
    EXPECT_FALSE(animator->Play("A"));
}

}  // namespace
}  // namespace platform
