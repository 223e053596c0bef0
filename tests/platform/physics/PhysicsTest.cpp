/*
 * Checks sphere overlaps against rotated and scaled 3D colliders, with layer masks, a bounded
 * result and colliders that are switched off, and then that Box2D's timer stays at zero.
 */
#include <box2d/box2d.h>

#include <array>
#include <chrono>
#include <thread>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/PhysicsFixture.h"

namespace platform::testing {
namespace {

TEST_F(PhysicsTest, SphereOverlapsAmong3DColliders) {
    constexpr int FENCE_LAYER = 8;
    // A fence bar: 1 long along its local y, stretched to 6 and laid along x.
    GameObject* fence = Object({0.0f, 0.0f}, FENCE_LAYER);
    // The quarter turn carries local y onto x, so the bar spans x = -3 to 3 and only 0.1 to each
    // side of the axis in y and z.
    fence->transform()->SetEulerAngles({0.0f, 0.0f, 90.0f});
    fence->transform()->SetLocalScale({1.0f, 6.0f, 1.0f});
    auto* bar = fence->AddComponent<BoxCollider>();
    bar->size = {0.2f, 1.0f, 0.2f};
    GameObject* marker = Object({0.0f, 5.0f}, FENCE_LAYER);
    auto* ball = marker->AddComponent<SphereCollider>();
    ball->radius = 0.5f;
    GameObject* other = Object({0.0f, 0.0f}, 0);
    other->AddComponent<SphereCollider>();

    struct Case {
        glm::vec3 centre;
        float radius;
        int expected;
    };
    std::array<Collider*, 4> found{};
    // Each radius falls just inside or outside a gap: the first centre is 0.95 above the bar's top
    // at 0.1, the third is 0.5 past its end. From (0, 2.5) the bar is 2.4 away and the marker's
    // ball 2.0, so a radius of 2.5 finds both.
    for (const Case& c : {Case{{2.9f, 1.05f, 0.0f}, 1.0f, 1}, Case{{3.2f, 0.0f, 0.0f}, 0.25f, 1},
                          Case{{3.5f, 0.0f, 0.0f}, 0.25f, 0}, Case{{0.0f, 1.2f, 0.0f}, 1.0f, 0},
                          Case{{0.0f, 3.6f, 0.0f}, 1.0f, 1}, Case{{0.0f, 2.5f, 0.0f}, 2.5f, 2},
                          Case{{0.0f, 0.0f, 1.0f}, 0.95f, 1}}) {
        EXPECT_EQ(Physics::OverlapSphere(c.centre, c.radius, found, LayerMask::Of(FENCE_LAYER)),
                  c.expected)
            << c.centre.x << "," << c.centre.y << "," << c.centre.z << " r" << c.radius;
    }
    EXPECT_EQ(Physics::OverlapSphere({0.0f, 0.0f, 0.0f}, 0.1f, found), 2) << "every layer";
    EXPECT_EQ(Physics::OverlapSphere({0.0f, 2.5f, 0.0f}, 2.5f, std::span{found}.first(1),
                                     LayerMask::Of(FENCE_LAYER)),
              1)
        << "bounded";
    fence->SetActive(false);
    EXPECT_FALSE(Physics::CheckSphere({0.0f, 0.0f, 0.0f}, 0.5f, LayerMask::Of(FENCE_LAYER)));
    ball->SetEnabled(false);
    EXPECT_FALSE(Physics::CheckSphere({0.0f, 5.0f, 0.0f}, 0.5f, LayerMask::Of(FENCE_LAYER)));
    // The bar's object is inactive by now, yet its bounds still follow from size and transform.
    const Bounds b = bar->bounds();
    EXPECT_NEAR(b.size().x, 6.0f, 1e-4f);
    EXPECT_NEAR(b.size().y, 0.2f, 1e-4f);
}

// Box2D is built without its timer (third_party/box2d), so a step never reads the clock.
TEST(Box2DTimerTest, StepsReadNoClock) {
    b2Timer timer;
    // Long enough that a running timer would read more than zero.
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    EXPECT_EQ(timer.GetMilliseconds(), 0.0f);
}

}  // namespace
}  // namespace platform::testing
