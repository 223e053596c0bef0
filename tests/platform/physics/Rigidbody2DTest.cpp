/*
 * Steps rigid bodies and checks how pose and velocity pass between a body and its transform. A
 * simulated dynamic body writes its motion to the transform, while kinematic and static bodies,
 * and those out of simulation, are placed by it. Moving a dynamic body's transform from code, even
 * through a parent, teleports the body and leaves its velocity alone. The sums rest on a step of
 * 0.02 s, and a resting ball's height is the floor's top at 0.1 plus its radius.
 */
#include "platform/physics/EdgeCollider2D.h"
#include "tests/support/PhysicsFixture.h"

namespace platform::testing {
namespace {

TEST_F(PhysicsTest, ADynamicBodyFallsAndItsTransformFollows) {
    Rigidbody2D* ball = Ball({1.0f, 10.0f});
    ball->transform()->SetPosition({1.0f, 10.0f, -3.0f});
    ball->transform()->SetRotation(Rotation::Euler(30.0f, 0.0f, 0.0f));  // tilted about x
    // Any damping would leave the turn short of the 90 degrees expected after 1 s.
    ball->SetAngularDrag(0.0f);
    ball->SetAngularVelocity(90.0f);
    Steps(50);
    // The fall after 50 steps is about 5.003, not the 4.905 of g t^2 / 2, so the continuous
    // formula would miss the tolerance.
    const glm::vec3 p = ball->transform()->position();
    // Box2D integrates velocity first: after n steps y falls by g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(p.y, 10.0f - 9.81f * 0.02f * 0.02f * 50.0f * 51.0f / 2.0f, 1e-3f);
    EXPECT_NEAR(p.x, 1.0f, 1e-6f);
    EXPECT_EQ(p.z, -3.0f) << "depth is the transform's own";
    EXPECT_NEAR(ball->velocity().y, -9.81f, 1e-3f);
    // Turned about the world's z axis by 90 degrees per second for 1 s, the tilt kept.
    const glm::quat expected =
        Rotation::AngleAxis(90.0f, {0.0f, 0.0f, 1.0f}) * Rotation::Euler(30.0f, 0.0f, 0.0f);
    // The turn stands on the left of the product, which makes it act about the world's z; the
    // other order would spin the ball about its tilted axis.
    EXPECT_LT(Rotation::Angle(ball->transform()->rotation(), expected), 0.05f);
    EXPECT_NEAR(ball->rotation(), 90.0f, 0.05f);
}

TEST_F(PhysicsTest, NothingMovesWhileTimeStands) {
    FixedBox({0.0f, 0.0f}, {10.0f, 0.2f});
    // With a radius of 0.5 the ball hangs 0.02 above the floor, so no contact exists until time
    // runs.
    Rigidbody2D* ball = Ball({0.0f, 0.62f});
    ball->SetVelocity({3.0f, 0.0f});
    auto* log = ball->gameObject()->AddComponent<ContactLog>();
    Time::SetTimeScale(0.0f);
    engine.RunFrames(30);
    EXPECT_EQ(XY(ball->transform()), (glm::vec2{0.0f, 0.62f}));
    EXPECT_EQ(ball->velocity(), (glm::vec2{3.0f, 0.0f}));
    EXPECT_EQ(log->order.size(), 0u);
    Time::SetTimeScale(1.0f);
    // The velocity set before the pause must still be there to carry the ball along, and the
    // landing is reported once.
    engine.RunFrames(30);
    EXPECT_GT(ball->transform()->position().x, 0.5f);
    EXPECT_EQ(log->collisionEnter, 1);
}

TEST_F(PhysicsTest, ReparentingUnderAMovingParentKeepsTheWorldPose) {
    GameObject* cup = Object({5.0f, -2.0f});
    // Scale and turn make the cup's local space differ from the world's, so keeping the world pose
    // means working out a new local one.
    cup->transform()->SetLocalScale({2.0f, 2.0f, 1.0f});
    cup->transform()->SetEulerAngles({0.0f, 0.0f, 40.0f});
    Rigidbody2D* ball = Ball({1.0f, 3.0f});
    ball->SetGravityScale(0.0f);
    ball->SetVelocity({0.5f, 0.0f});
    ball->transform()->SetEulerAngles({0.0f, 0.0f, 10.0f});
    Steps(5);
    const glm::vec3 before = ball->transform()->position();
    ball->transform()->SetParent(cup->transform(), true);
    EXPECT_NEAR(glm::length(ball->transform()->position() - before), 0.0f, 1e-5f);
    // The cup moves every frame; the ball rides along, keeping its own motion.
    for (int i = 1; i <= 10; ++i) {
        cup->transform()->Translate({0.0f, 0.1f, 0.0f}, Space::World);
        Steps(1);
        // Each step adds 0.5 x 0.02 = 0.01 in x from the ball's velocity and 0.1 in y from the
        // cup: after ten, (0.1, 1.0) in all.
        const glm::vec3 expected = before + glm::vec3{0.5f * 0.02f * static_cast<float>(i),
                                                      0.1f * static_cast<float>(i), 0.0f};
        ASSERT_NEAR(glm::length(ball->transform()->position() - expected), 0.0f, 1e-4f) << i;
        // The transform alone could look right while the body lagged behind, so both are compared.
        ASSERT_NEAR(ball->position().x, expected.x, 1e-4f) << "the body is where it is shown";
    }
    EXPECT_NEAR(ball->transform()->eulerAngles().z, 10.0f, 1e-2f);
    EXPECT_NEAR(ball->velocity().x, 0.5f, 1e-5f) << "a teleport keeps the velocity";
}

TEST_F(PhysicsTest, TransformDrivenBodiesFollowTheirTransforms) {
    struct Case {
        const char* what;
        RigidbodyType2D type;
        bool withBody;
    };
    for (const Case& c : {Case{"kinematic", RigidbodyType2D::Kinematic, true},
                          Case{"static", RigidbodyType2D::Static, true},
                          Case{"no rigid body", RigidbodyType2D::Static, false}}) {
        SCOPED_TRACE(c.what);
        GameObject* parent = Object({0.0f, 0.0f});
        GameObject* g = Object({2.0f, 0.0f}, 0, parent->transform());
        if (c.withBody)
            g->AddComponent<Rigidbody2D>()->SetBodyType(c.type);
        auto* box = g->AddComponent<BoxCollider2D>();
        Steps(1);
        parent->transform()->SetEulerAngles({0.0f, 0.0f, 90.0f});  // swings the child to (0, 2)
        Steps(1);
        // The collider must be found at its new place and be gone from the old one.
        EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 2.0f}), box);
        EXPECT_EQ(Physics2D::OverlapPoint({2.0f, 0.0f}), nullptr);
        EXPECT_NEAR(g->transform()->position().y, 2.0f, 1e-5f) << "not written back";
        // A box left behind at (0, 2) could answer the next case's query.
        DestroyImmediate(parent);
    }
}

TEST_F(PhysicsTest, MovePositionSweepsAKinematicBodyThere) {
    Rigidbody2D* pusher = Ball({0.0f, 0.0f}, 0.5f, RigidbodyType2D::Kinematic);
    Rigidbody2D* ball = Ball({2.5f, 0.0f});
    ball->SetGravityScale(0.0f);
    for (int i = 1; i <= 10; ++i) {
        // A move of 0.1 in a step of 0.02 s is a sweep at 5 units per second. In this loop the
        // pusher only gets to x = 1, short of the ball.
        pusher->MovePosition({0.1f * static_cast<float>(i), 0.0f});
        Steps(1);
        ASSERT_NEAR(pusher->transform()->position().x, 0.1f * static_cast<float>(i), 1e-5f);
        ASSERT_EQ(pusher->velocity(), (glm::vec2{0.0f, 0.0f})) << "only for that step";
    }
    // Both radii are 0.5 and the ball waits at 2.5, so they touch when the pusher nears x = 1.5,
    // halfway through this loop.
    for (int i = 11; i <= 20; ++i) {
        pusher->MovePosition({0.1f * static_cast<float>(i), 0.0f});
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform()->position().x, 2.0f, 0.1f);
    EXPECT_GT(ball->velocity().x, 2.0f) << "it pushed the ball ahead";
    EXPECT_GT(ball->position().x, 2.9f) << "from 2.5";
}

TEST_F(PhysicsTest, MassIsTheBodysWhateverTheShape) {
    // The areas differ 400-fold, yet an impulse of 2 on a mass of 0.5 must give a speed of 4 each
    // time.
    for (float radius : {0.1f, 0.5f, 2.0f}) {
        Rigidbody2D* ball = Ball({0.0f, 0.0f}, radius);
        ball->SetGravityScale(0.0f);
        ball->SetMass(0.5f);
        ball->AddForce({2.0f, 0.0f}, ForceMode2D::Impulse);
        EXPECT_NEAR(ball->velocity().x, 4.0f, 1e-4f) << radius;
        ball->SetDrag(1.0f);
        Steps(1);
        // Box2D damps by dividing by 1 + dt x drag, so 4 becomes about 3.92 after one step.
        EXPECT_NEAR(ball->velocity().x, 4.0f / (1.0f + 0.02f), 1e-3f) << "damped";
        DestroyImmediate(ball->gameObject());
    }
}

TEST_F(PhysicsTest, FixedRotationAndSleep) {
    Rigidbody2D* ball = Ball({0.0f, 0.0f});
    ball->SetGravityScale(0.0f);
    ball->SetFreezeRotation(true);
    // Rotation is frozen before the impulse, which must then leave no spin at all.
    ball->AddTorque(5.0f, ForceMode2D::Impulse);
    Steps(1);
    EXPECT_EQ(ball->angularVelocity(), 0.0f);
    EXPECT_TRUE(ball->IsAwake());
    ball->Sleep();
    EXPECT_FALSE(ball->IsAwake());
    ball->WakeUp();
    EXPECT_TRUE(ball->IsAwake());
}

TEST_F(PhysicsTest, ABodyOutOfSimulationIsPlacedByItsTransform) {
    BoxCollider2D* floor = FixedBox({0.0f, 0.0f}, {20.0f, 0.2f});
    Rigidbody2D* ball = Ball({0.0f, 5.0f});
    ball->SetSimulated(false);
    Steps(20);
    EXPECT_EQ(XY(ball->transform()), (glm::vec2{0.0f, 5.0f}));
    EXPECT_FALSE(ball->IsAwake());
    EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 5.0f}), nullptr) << "out of the world";
    ball->transform()->SetPosition({4.0f, 3.0f, 0.0f});  // it floats somewhere else meanwhile
    ball->transform()->SetLocalScale({2.0f, 2.0f, 2.0f});
    // The body has to take over the place and scale given to the transform while it was out; with
    // its old pose it would start again from (0, 5).
    ball->SetSimulated(true);
    ball->WakeUp();
    Steps(1);
    EXPECT_NEAR(ball->transform()->position().x, 4.0f, 1e-5f);
    // Two seconds are ample for the drop. Doubling the scale makes the radius 1, so the ball rests
    // at 1.1.
    Steps(100);
    EXPECT_NEAR(ball->transform()->position().y, 1.1f, 0.02f) << "lands with its new size";
    (void)floor;
}

TEST_F(PhysicsTest, AGrowingBallRestsHigher) {
    FixedBox({0.0f, 0.0f}, {20.0f, 0.2f});
    Rigidbody2D* ball = Ball({0.0f, 1.0f});
    // A scale of 0.2 shrinks the radius to 0.1, which puts the rest height at 0.2.
    ball->transform()->SetLocalScale({0.2f, 0.2f, 1.0f});
    Steps(60);
    EXPECT_NEAR(ball->transform()->position().y, 0.2f, 0.02f);
    // The radius grows by 0.04 a step, from 0.1 to 0.5, so the floor must keep pushing the ball
    // up, to 0.6 in the end.
    for (int i = 1; i <= 10; ++i) {
        ball->transform()->SetLocalScale(glm::vec3{0.2f + 0.08f * static_cast<float>(i)});
        Steps(1);
    }
    Steps(60);
    EXPECT_NEAR(ball->transform()->position().y, 0.6f, 0.02f);
}

TEST_F(PhysicsTest, BallsSlideDownAFunnelOfEdges) {
    auto* funnel = Object({0.0f, 0.0f})->AddComponent<EdgeCollider2D>();
    // Two sides at 45 degrees lead to a flat bottom at y = 1 between x = -1 and 1; the ball starts
    // above the left side.
    const std::vector<glm::vec2> v = {{-5.0f, 5.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {5.0f, 5.0f}};
    funnel->SetPoints(v);
    Rigidbody2D* ball = Ball({-4.0f, 6.0f}, 0.3f);
    float lowest = INFINITY;
    for (int i = 0; i < 250; ++i) {
        Steps(1);
        // The minimum is taken over every step, since a brief dip through an edge would not show
        // in the final height. The expected 1.3 is the bottom plus the radius of 0.3.
        lowest = std::min(lowest, ball->transform()->position().y);
        ASSERT_LT(std::fabs(ball->transform()->position().x), 5.0f) << "held by the sides";
    }
    EXPECT_NEAR(lowest, 1.3f, 0.015f) << "it rolls along the bottom, not through it";
    // An edge has no inside: a point on the line counts, one 0.1 above it does not.
    EXPECT_TRUE(funnel->OverlapPoint({0.0f, 1.0f}));
    EXPECT_FALSE(funnel->OverlapPoint({0.0f, 1.1f}));
}

}  // namespace
}  // namespace platform::testing
