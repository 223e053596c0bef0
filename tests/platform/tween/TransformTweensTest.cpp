/*
 * Checks the tween helpers that move, rotate, scale, punch and shake a transform. The fixture puts
 * t under a parent shifted 10 along x, so world and local coordinates differ and a helper working
 * in the wrong space gives a wrong number. Tests start tweens on t, advance the engine and compare
 * the transform with the expected pose within a small tolerance. Position, rotation and scale stay
 * on t between cases of one test, so cases reset what they depend on.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/base/Mathf.h"
#include "platform/base/Random.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"

namespace platform {
namespace {

constexpr float FRAME = 0.25f;

void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance, const char* what = "") {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// Same orientation: q and -q are the same rotation.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b, const char* what = "") {
    // For unit quaternions the dot product is 1 or -1 when they describe the same rotation, so its
    // absolute value covers both signs.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << what;
}

class TransformTweensTest : public ::testing::Test {
  protected:
    void SetUp() override {
        parent = GameObject::Create("parent")->transform();
        parent->SetPosition({10, 0, 0});
        t = GameObject::Create("t", parent)->transform();
    }
    void Frames(int n) { engine.RunFrames(n, FRAME); }

    Engine engine;
    Transform* parent = nullptr;
    Transform* t = nullptr;
};

TEST_F(TransformTweensTest, MovesReachTheirEndInTheirSpace) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture and must take the
        // transform as their argument.
        Tween (*make)(Transform*);
        glm::vec3 worldEnd;
    };
    for (const Case& c : {
             Case{"world move",
                  [](Transform* x) {
                      return TweenMove(x, {1, 2, 3}, 1.0f);
                  },
                  {1, 2, 3}},
             Case{"local move",
                  [](Transform* x) {
                      return TweenLocalMove(x, {1, 2, 3}, 1.0f);
                  },
                  {11, 2, 3}},
             Case{
                 "world x only", [](Transform* x) { return TweenMoveX(x, 4.0f, 1.0f); }, {4, 5, 6}},
             Case{"local z only",
                  [](Transform* x) { return TweenLocalMoveZ(x, 0.0f, 1.0f); },
                  {15, 5, 0}},
         }) {
        // In world space this is (15, 5, 6). The single-axis cases rely on it: moving world x to 4
        // must leave 5 and 6 alone, giving (4, 5, 6).
        t->SetLocalPosition({5, 5, 6});
        c.make(t);
        Frames(4);
        ExpectNear(t->position(), c.worldEnd, 1e-4f, c.what);
    }
}

TEST_F(TransformTweensTest, AdditiveMovesAddUpWithEachOtherAndWithDirectMoves) {
    t->SetLocalPosition({0, 0, 0});
    // Both tweens drive the same position at once. Each must add only its own change, since
    // writing an absolute position would wipe out the other tween and the Translate below.
    TweenLocalMoveBy(t, {0, 50, 0}, 1.0f);
    TweenLocalMoveBy(t, {4, 0, 0}, 0.5f).SetEase(Ease::Linear);
    Frames(1);
    EXPECT_NEAR(t->localPosition().x, 2.0f, 1e-5f);
    t->Translate({0, 0, 7});  // someone else moves it meanwhile
    Frames(3);
    ExpectNear(t->localPosition(), {4, 50, 7}, 1e-4f);
}

TEST_F(TransformTweensTest, RotationsSlerpOrSpinThroughWholeTurns) {
    TweenLocalRotate(t, Rotation::Euler(0, 0, 90), 1.0f).SetEase(Ease::Linear);
    Frames(2);
    ExpectSameRotation(t->localRotation(), Rotation::Euler(0, 0, 45), "halfway by slerp");
    Frames(2);

    // Five turns back about the local z axis, on top of a tilt it already has.
    const glm::quat tilt = Rotation::Euler(30, 0, 0);
    t->SetLocalRotation(tilt);
    // As an orientation, -1800 degrees equals no turn at all, so a slerp would stand still. The
    // angle itself has to be tweened: after 0.25 of 2 s it is -1800 / 8 = -225.
    TweenLocalRotate(t, {0, 0, -1800}, 2.0f, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
    Frames(1);
    ExpectSameRotation(t->localRotation(), tilt * Rotation::Euler(0, 0, -225), "an eighth in");
    Frames(7);
    ExpectSameRotation(t->localRotation(), tilt, "five whole turns");
}

TEST_F(TransformTweensTest, ScaleFromJumpsAtOnce) {
    // The start must show before any frame has run. The 0.2 s duration is shorter than a frame, so
    // a single frame reaches the end.
    TweenScale(t, {250, 250, 100}, 0.2f).From(glm::vec3{285, 250, 90});
    ExpectNear(t->localScale(), {285, 250, 90}, 1e-4f);
    Frames(1);
    ExpectNear(t->localScale(), {250, 250, 100}, 1e-4f);
    TweenScale(t, 1.0f, 0.25f).From(0.0f);
    ExpectNear(t->localScale(), {0, 0, 0}, 0.0f);
}

TEST_F(TransformTweensTest, PunchesAndShakesReturnToRest) {
    struct Case {
        const char* what;
        Tween (*make)(Transform*);
        float bound;  // no offset larger than this on any axis
    };
    for (const Case& c : {
             Case{"punch scale",
                  [](Transform* x) {
                      return TweenPunchScale(x, {1, 1, 0}, 1.0f);
                  },
                  1.0f},
             Case{"shake position",
                  [](Transform* x) { return TweenShakePosition(x, 1.0f, 10.0f, 10, 90.0f); },
                  10.0f},
         }) {
        t->SetLocalScale({1, 1, 1});
        t->SetLocalPosition({0, 0, 0});
        c.make(t);
        float largest = 0.0f;
        // Twenty steps of 0.05 s cover the whole second; finer steps than FRAME are used to catch
        // the swings between start and end.
        for (int i = 0; i < 20; ++i) {
            engine.Step(0.05f);
            // Position rests at 0 and scale at 1, and a case changes just one of them, so this sum
            // is that one's offset from rest.
            const glm::vec3 off = t->localPosition() + t->localScale() - glm::vec3{1, 1, 1};
            largest = std::max({largest, std::abs(off.x), std::abs(off.y), std::abs(off.z)});
        }
        // The lower limit keeps a tween that does nothing from passing, as it would also end at
        // rest.
        EXPECT_GT(largest, 0.2f * c.bound) << c.what << " moved";
        EXPECT_LE(largest, c.bound + 1e-4f) << c.what;
        ExpectNear(t->localPosition(), {0, 0, 0}, 1e-4f, c.what);
        ExpectNear(t->localScale(), {1, 1, 1}, 1e-4f, c.what);
    }
}

TEST_F(TransformTweensTest, ShakesRepeatUnderTheSameSeed) {
    auto run = [&](int seed) {
        // The shake from the previous run would still be moving t. Seeding comes before the new
        // shake is made, so its random draws start from the same state.
        Tween::KillAll();
        Random::InitState(seed);
        t->SetLocalPosition({0, 0, 0});
        TweenShakePosition(t, 0.5f, 10.0f);
        engine.Step(0.1f);
        return t->localPosition();
    };
    const glm::vec3 first = run(7);
    // Zero tolerance: the same seed must give exactly the same position, while seed 8 must give a
    // different one.
    ExpectNear(run(7), first, 0.0f);
    EXPECT_GT(glm::length(run(8) - first), 1e-3f);
}

TEST_F(TransformTweensTest, KillByTransformStopsItsTweens) {
    TweenMove(t, {1, 1, 1}, 1.0f);
    TweenScale(t, 2.0f, 1.0f);
    Tween other = TweenScale(parent, 2.0f, 1.0f);
    Frames(1);
    // The helpers were given no SetTarget here, yet their tweens are found by the transform they
    // move. The parent's tween is not counted with its child's.
    EXPECT_EQ(Tween::PlayingCount(t), 2);
    EXPECT_EQ(Tween::Kill(t), 2);
    EXPECT_TRUE(other.IsPlaying());
}

}  // namespace
}  // namespace platform
