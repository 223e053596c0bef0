/*
 * Checks which trigger and collision callbacks the 2D physics delivers, to which side, how often,
 * and what ends a contact. A test builds a small scene with the fixture's helpers, puts ContactLog
 * components on the objects, runs a number of steps and then compares the recorded counts, order
 * and collision data. Tests that loop over a table reuse one world for all their cases, so each
 * round destroys its objects before the next begins. Boxes are given by full size, so a floor 0.2
 * high has its top at 0.1 and a ball of radius 0.5 rests on it at 0.6.
 */
#include "tests/support/PhysicsFixture.h"

namespace platform::testing {
namespace {

enum class Kind { Fixed, Kinematic, Dynamic };

const char* Name(Kind k) {
    return k == Kind::Fixed ? "fixed" : k == Kind::Kinematic ? "kinematic" : "dynamic";
}

// Gives the object a rigid body of that kind (none for a fixed collider), without gravity.
void MakeBody(GameObject* g, Kind kind) {
    if (kind == Kind::Fixed)
        return;
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->SetBodyType(kind == Kind::Kinematic ? RigidbodyType2D::Kinematic
                                            : RigidbodyType2D::Dynamic);
    // With gravity off, a dynamic body moves only when the test or a contact moves it; a falling
    // circle would leave the path of the bar.
    rb->SetGravityScale(0.0f);
}

TEST_F(PhysicsTest, ASweptTriggerBarEntersACircleOnce) {
    struct Case {
        Kind bar, circle;
        int expectedEnters;
    };
    // A pair reports contacts as soon as one side has a rigid body, kinematic or dynamic. Two
    // colliders without a body stay silent, hence the 0 in the last case.
    for (const Case& c :
         {Case{Kind::Fixed, Kind::Kinematic, 1}, Case{Kind::Kinematic, Kind::Fixed, 1},
          Case{Kind::Fixed, Kind::Dynamic, 1}, Case{Kind::Kinematic, Kind::Kinematic, 1},
          Case{Kind::Kinematic, Kind::Dynamic, 1}, Case{Kind::Fixed, Kind::Fixed, 0}}) {
        SCOPED_TRACE(std::string("bar ") + Name(c.bar) + ", circle " + Name(c.circle));
        GameObject* circle = Object({0.0f, 0.0f});
        MakeBody(circle, c.circle);
        circle->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
        auto* circleLog = circle->AddComponent<ContactLog>();

        // A thin bar moved by code, as the drawn line is.
        GameObject* bar = Object({-3.0f, 0.0f});
        MakeBody(bar, c.bar);
        auto* barShape = bar->AddComponent<BoxCollider2D>();
        barShape->SetSize({0.1f, 4.0f});
        barShape->SetTrigger(true);
        auto* barLog = bar->AddComponent<ContactLog>();
        for (int i = 0; i <= 60; ++i) {
            // The bar is placed anew each step, from x = -3 to x = 3. Steps of 0.1 are small
            // against the 1.1 wide range where the shapes touch, so it cannot jump over the
            // circle, and it ends well clear so that the exit is seen.
            bar->transform()->SetPosition({-3.0f + 0.1f * static_cast<float>(i), 0.0f, 0.0f});
            Steps(1);
        }
        EXPECT_EQ(barLog->triggerEnter, c.expectedEnters);
        EXPECT_EQ(circleLog->triggerEnter, c.expectedEnters);
        EXPECT_EQ(barLog->triggerExit, c.expectedEnters);
        EXPECT_EQ(circleLog->triggerExit, c.expectedEnters);
        if (c.expectedEnters > 0) {
            // Touching while |x| < 0.55: about 11 steps, the first of them the enter.
            EXPECT_NEAR(barLog->triggerStay, 10, 1);
        }
        EXPECT_EQ(barLog->collisionCalls() + circleLog->collisionCalls(), 0) << "a trigger";
        // Both objects must go before the next case, or the old circle would still lie at the
        // origin and meet the new bar.
        DestroyImmediate(circle);
        DestroyImmediate(bar);
    }
}

TEST_F(PhysicsTest, ACirclePushedIntoABarStaysInContactEveryStep) {
    struct Case {
        const char* what;
        Kind circle;
        glm::vec2 start;
        glm::vec2 push;  // per step: a move of the transform or, for a dynamic body, a force
        glm::vec2 normalOnCircle;
    };
    // A zero push selects the gravity case. The wall's left face is at x = -0.1, so a circle
    // touches it once its centre reaches -0.6. The kinematic one starts at -1.2 and gets there
    // after about 50 moves of 0.012, which leaves some 30 steps in contact.
    for (const Case& c :
         {Case{"falling onto the floor", Kind::Dynamic, {3.0f, 1.5f}, {0.0f, 0.0f}, {0.0f, 1.0f}},
          Case{"forced into a wall", Kind::Dynamic, {-1.5f, 3.0f}, {20.0f, 0.0f}, {-1.0f, 0.0f}},
          Case{"moved into a wall by code",
               Kind::Kinematic,
               {-1.2f, 3.0f},
               {0.012f, 0.0f},
               {-1.0f, 0.0f}}}) {
        SCOPED_TRACE(c.what);
        BoxCollider2D* floor = FixedBox({0.0f, 0.0f}, {10.0f, 0.2f});
        BoxCollider2D* wall = FixedBox({0.0f, 3.0f}, {0.2f, 4.0f});
        auto* floorLog = floor->gameObject()->AddComponent<ContactLog>();
        auto* wallLog = wall->gameObject()->AddComponent<ContactLog>();
        GameObject* ball = Object(c.start);
        MakeBody(ball, c.circle);
        auto* rb = ball->GetComponent<Rigidbody2D>();
        if (c.push == glm::vec2{0.0f})
            rb->SetGravityScale(1.0f);
        ball->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
        auto* log = ball->AddComponent<ContactLog>();
        // The count also limits how deep the kinematic circle goes: after 80 moves its centre is
        // at -1.2 + 0.96 = -0.24, still left of the wall's face, so the normal keeps pointing
        // left.
        constexpr int STEPS = 80;
        for (int i = 0; i < STEPS; ++i) {
            if (c.circle == Kind::Kinematic)
                ball->transform()->Translate({c.push, 0.0f}, Space::World);
            else if (c.push != glm::vec2{0.0f})
                rb->AddForce(c.push);
            Steps(1);
        }
        ContactLog* barLog = c.push == glm::vec2{0.0f} ? floorLog : wallLog;
        // Everything below relies on a recorded enter, so the test stops here without one.
        ASSERT_EQ(log->collisionEnter, 1);
        EXPECT_EQ(log->collisionExit, 0);
        // The step of the enter brings no stay, so the expected number of stays is the number of
        // frames after it.
        const int touchingSteps = static_cast<int>(Time::frameCount() - log->firstEnterFrame);
        EXPECT_GT(touchingSteps, 20);
        EXPECT_EQ(log->collisionStay, touchingSteps) << "one stay in every step after the enter";
        EXPECT_EQ(barLog->collisionStay, touchingSteps);

        // Each side receives the collision from its own point of view: otherCollider is the
        // receiver's own collider, while collider, gameObject and rigidbody belong to the other
        // party. The normal points towards the receiver, so the two sides get opposite signs.
        const Collision2D& mine = log->collisions.back();
        EXPECT_EQ(mine.otherCollider, ball->GetComponent<CircleCollider2D>());
        EXPECT_EQ(mine.gameObject, barLog->gameObject());
        ASSERT_GE(mine.contactCount, 1);
        EXPECT_NEAR(mine.GetContact(0).normal.x, c.normalOnCircle.x, 1e-3f);
        EXPECT_NEAR(mine.GetContact(0).normal.y, c.normalOnCircle.y, 1e-3f);
        const glm::vec2 point = mine.GetContact(0).point;
        const glm::vec2 centre = XY(ball->transform());
        const Collision2D& theirs = barLog->collisions.back();
        EXPECT_EQ(theirs.collider, ball->GetComponent<CircleCollider2D>());
        EXPECT_EQ(theirs.rigidbody, rb);
        EXPECT_NEAR(theirs.GetContact(0).normal.x, -c.normalOnCircle.x, 1e-3f);
        EXPECT_NEAR(theirs.GetContact(0).normal.y, -c.normalOnCircle.y, 1e-3f);
        if (c.circle == Kind::Dynamic) {
            EXPECT_NEAR(glm::length(point - centre), 0.5f, 0.02f) << "on the circle's rim";
            EXPECT_NEAR(glm::dot(centre - point, c.normalOnCircle), 0.5f, 0.02f)
                << "the solid bar holds it";
        } else {
            // Nothing pushes a kinematic body back, so its centre comes closer to the contact
            // point than the radius.
            EXPECT_LT(glm::dot(centre - point, c.normalOnCircle), 0.5f) << "it sinks in";
        }
        DestroyImmediate(ball);
        DestroyImmediate(floor->gameObject());
        DestroyImmediate(wall->gameObject());
    }
}

TEST_F(PhysicsTest, ALandingReportsItsImpactOnBothSides) {
    BoxCollider2D* floor = FixedBox({0.0f, 0.0f}, {10.0f, 0.2f});
    auto* floorLog = floor->gameObject()->AddComponent<ContactLog>();
    Rigidbody2D* ball = Ball({0.0f, 3.0f});
    auto* log = ball->gameObject()->AddComponent<ContactLog>();
    Steps(60);
    ASSERT_EQ(log->order.front(), "CollisionEnter");
    const Collision2D& landing = log->collisions.front();
    // relativeVelocity is the other side's velocity minus the receiver's. The ball falls at -v and
    // the floor is still, so the ball reads 0 - (-v) = +v and the floor reads -v. It is the speed
    // of the impact, not the one left after the floor has stopped the ball.
    EXPECT_GT(landing.relativeVelocity.y, 4.0f) << "the floor comes up at the ball";
    EXPECT_NEAR(floorLog->collisions.front().relativeVelocity.y, -landing.relativeVelocity.y,
                1e-4f);
    EXPECT_EQ(landing.rigidbody, nullptr) << "the floor is a fixed collider";
    EXPECT_EQ(landing.otherRigidbody, ball);
}

TEST_F(PhysicsTest, LeavingTheWorldEndsContactsAtOnce) {
    struct Case {
        const char* what;
        std::function<void(GameObject*)> leave;
        // False for the cases that destroy the ball: a destroyed object does not hear its own
        // exit, though the zone does.
        bool ownSideHearsExit;
        bool deferred;  // takes effect at the end of the frame
    };
    const std::vector<Case> cases = {
        {"collider disabled",
         [](GameObject* g) { g->GetComponent<Collider2D>()->SetEnabled(false); }, true, false},
        {"object deactivated", [](GameObject* g) { g->SetActive(false); }, true, false},
        {"body not simulated",
         [](GameObject* g) { g->GetComponent<Rigidbody2D>()->SetSimulated(false); }, true, true},
        {"object destroyed", [](GameObject* g) { Destroy(g); }, false, true},
        {"object destroyed at once", [](GameObject* g) { DestroyImmediate(g); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both logs write to this one list with their label in front, which makes the order of
        // calls across the two objects visible.
        std::vector<std::string> journal;
        BoxCollider2D* zone = FixedBox({0.0f, 0.0f}, {4.0f, 4.0f});
        zone->SetTrigger(true);
        auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
        zoneLog->journal = &journal;
        zoneLog->label = "zone";
        Rigidbody2D* ball = Ball({0.0f, 0.0f}, 0.5f, RigidbodyType2D::Kinematic);
        auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
        ballLog->journal = &journal;
        ballLog->label = "ball";
        Steps(2);
        ASSERT_EQ(zoneLog->triggerEnter, 1);
        // Drops the enter and any stay from the first two steps, so only the effects of leaving
        // are compared.
        journal.clear();
        c.leave(ball->gameObject());
        if (!c.deferred) {
            // Without a step in between the order is fixed: the zone hears the exit before the
            // ball does.
            std::vector<std::string> expected = {"zone:TriggerExit"};
            if (c.ownSideHearsExit)
                expected.push_back("ball:TriggerExit");
            EXPECT_EQ(journal, expected) << "before any step";
        }
        Steps(3);
        std::vector<std::string> expected = {"zone:TriggerExit"};
        if (c.ownSideHearsExit)
            expected.push_back("ball:TriggerExit");
        // The order is not part of this second check, so both lists are sorted. A repeated exit or
        // a late stay would still make them differ.
        std::sort(journal.begin(), journal.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(journal, expected) << "one exit, and no stay afterwards";
        EXPECT_EQ(world().ContactCount(), 0);
        DestroyImmediate(zone->gameObject());
        // The ball still exists only in the cases where it heard its own exit; in the others the
        // pointer no longer refers to a live object.
        if (c.ownSideHearsExit)
            DestroyImmediate(ball->gameObject());
    }
}

TEST_F(PhysicsTest, AComebackEntersAgain) {
    BoxCollider2D* zone = FixedBox({0.0f, 0.0f}, {4.0f, 4.0f});
    zone->SetTrigger(true);
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    Rigidbody2D* ball = Ball({0.0f, 0.0f}, 0.5f, RigidbodyType2D::Kinematic);
    Steps(1);
    ball->gameObject()->SetActive(false);
    Steps(1);
    ball->gameObject()->SetActive(true);
    Steps(1);
    ball->SetSimulated(false);
    Steps(1);
    ball->SetSimulated(true);
    Steps(1);
    // Each change is followed by a single step, so the five steps leave five entries and no
    // contact lasts long enough for a stay. Deactivating the object and switching off its
    // simulation both end the contact fully, and undoing either starts a new one.
    EXPECT_EQ(zoneLog->order,
              (std::vector<std::string>{"TriggerEnter", "TriggerExit", "TriggerEnter",
                                        "TriggerExit", "TriggerEnter"}));
}

TEST_F(PhysicsTest, AnObjectDestroyedInACallbackHearsNothingMore) {
    struct Case {
        const char* what;
        bool cupFirst;         // which side the step calls first
        bool cupDestroysBall;  // or the ball destroys itself
        bool immediate;
    };
    for (const Case& c : {Case{"cup collects, called first", true, true, false},
                          Case{"cup collects, called second", false, true, false},
                          Case{"ball leaves by itself", true, false, false},
                          Case{"ball leaves by itself, called first", false, false, false},
                          Case{"cup collects at once", true, true, true},
                          Case{"cup collects at once, called second", false, true, true}}) {
        SCOPED_TRACE(c.what);
        int ballCalls = 0;
        Rigidbody2D* ball = nullptr;
        BoxCollider2D* cup = nullptr;
        auto makeBall = [&] {
            ball = Ball({0.0f, 2.0f});
            // Two logs sit on the ball so that the first can destroy their object while the second
            // shows whether the same event still reaches a later component.
            auto* first = ball->gameObject()->AddComponent<ContactLog>();
            auto* second = ball->gameObject()->AddComponent<ContactLog>();
            if (!c.cupDestroysBall)
                first->onTriggerEnter = [g = ball->gameObject()](Collider2D*) { Destroy(g); };
            // The second component counts what reaches it through a shared counter, since the
            // object itself is gone by the end.
            second->onTriggerEnter = [&ballCalls](Collider2D*) { ++ballCalls; };
        };
        auto makeCup = [&] {
            cup = FixedBox({0.0f, 0.0f}, {4.0f, 1.0f});
            cup->SetTrigger(true);
            auto* log = cup->gameObject()->AddComponent<ContactLog>();
            if (c.cupDestroysBall)
                log->onTriggerEnter = [&c](Collider2D* other) {
                    if (c.immediate)
                        DestroyImmediate(other->gameObject());
                    else
                        Destroy(other->gameObject());
                };
        };
        // The side created first is the one called first, so swapping the two calls covers both
        // orders.
        if (c.cupFirst) {
            makeCup();
            makeBall();
        } else {
            makeBall();
            makeCup();
        }
        // Taken before the steps because a Ref turns false once its object is destroyed, which a
        // plain pointer cannot show.
        Ref<GameObject> ballObject = ball->gameObject();
        auto* cupLog = cup->gameObject()->GetComponent<ContactLog>();
        Steps(60);
        EXPECT_FALSE(ballObject) << "the ball is gone";
        EXPECT_EQ(cupLog->triggerEnter, 1);
        EXPECT_EQ(cupLog->triggerExit, 1) << "the ball's leaving ends the contact";
        EXPECT_EQ(cupLog->triggerStay, 0);
        const bool ballCalledFirst = !c.cupFirst;
        // The ball's second log hears the enter only if the ball is called before the cup destroys
        // it. With the cup first the ball is already doomed, and when the ball destroys itself its
        // first log does so before the second is called; both give 0. Whether the destruction is
        // immediate makes no difference.
        const int expectedBallCalls = c.cupDestroysBall ? (ballCalledFirst ? 1 : 0) : 0;
        EXPECT_EQ(ballCalls, expectedBallCalls);
        EXPECT_EQ(world().ContactCount(), 0);
        DestroyImmediate(cup->gameObject());
    }
}

TEST_F(PhysicsTest, EventsReachTheBodyOfAColliderOnAChild) {
    // The parent has a body but no collider of its own; the circle on the child attaches to it.
    // One landing is therefore heard once by the child's log and once by the parent's, and the
    // body rests at 0.1 + 0.5 = 0.6.
    Rigidbody2D* rb = Object({0.0f, 2.0f})->AddComponent<Rigidbody2D>();
    auto* parentLog = rb->gameObject()->AddComponent<ContactLog>();
    GameObject* child = Object({0.0f, 2.0f}, 0, rb->transform());
    child->AddComponent<CircleCollider2D>();
    auto* childLog = child->AddComponent<ContactLog>();
    FixedBox({0.0f, 0.0f}, {10.0f, 0.2f});
    Steps(60);
    EXPECT_EQ(childLog->collisionEnter, 1);
    EXPECT_EQ(parentLog->collisionEnter, 1);
    EXPECT_EQ(child->GetComponent<CircleCollider2D>()->attachedRigidbody(), rb);
    EXPECT_NEAR(rb->transform()->position().y, 0.6f, 0.02f) << "the child's circle holds it up";
}

TEST_F(PhysicsTest, TheLayerMatrixDecidesWhatCollides) {
    constexpr int BALLS = 9;
    FixedBox({0.0f, 0.0f}, {10.0f, 0.2f});
    Physics2D::IgnoreLayerCollision(BALLS, BALLS);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(BALLS, BALLS));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(BALLS, 0));
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(BALLS), ~LayerMask::Of(BALLS));
    Rigidbody2D* low = Ball({0.0f, 1.0f}, 0.5f, RigidbodyType2D::Dynamic, BALLS);
    Rigidbody2D* high = Ball({0.0f, 2.5f}, 0.5f, RigidbodyType2D::Dynamic, BALLS);
    auto* highLog = high->gameObject()->AddComponent<ContactLog>();
    Steps(75);
    // Both balls start at x = 0 and end at the same height, which is possible only because their
    // layer ignores itself.
    EXPECT_NEAR(low->position().y, 0.6f, 0.02f);
    EXPECT_NEAR(high->position().y, 0.6f, 0.02f) << "balls pass through each other";
    EXPECT_EQ(highLog->collisionEnter, 1) << "the floor only";

    // The floor stops colliding with balls: they fall through it, without a word.
    Physics2D::IgnoreLayerCollision(0, BALLS, true);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(BALLS, 0)) << "symmetric";
    Steps(30);
    EXPECT_LT(low->position().y, -1.0f);
    // A contact that exists when the matrix changes is ended with an exit, not left open.
    EXPECT_EQ(highLog->collisionExit, 1);

    // A ball moved to a layer that collides with balls lands on the other one again.
    Physics2D::IgnoreLayerCollision(0, BALLS, false);
    low->transform()->SetPosition({0.0f, 0.6f, 0.0f});
    low->SetVelocity({0.0f, 0.0f});
    // Made static so that it stays in place as a support for the other ball.
    low->SetBodyType(RigidbodyType2D::Static);
    high->transform()->SetPosition({0.0f, 2.5f, 0.0f});
    // The earlier fall left speed in the body, and setting a position is not relied on to clear
    // it.
    high->SetVelocity({0.0f, 0.0f});
    // Layer 9 still ignores itself, so the upper ball must change to layer 0, which collides with
    // 9 again. It then rests at 0.6 + 0.5 + 0.5 = 1.6.
    high->gameObject()->layer = 0;
    Steps(60);
    EXPECT_NEAR(high->position().y, 1.6f, 0.03f) << "resting on the other ball";
}

}  // namespace
}  // namespace platform::testing
