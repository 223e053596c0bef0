// Bodies on lane layers: simulated apart, they still meet their own lane and the fixed
// colliders, follow those colliders when code moves them, and queries see each body once.
#include <algorithm>
#include <array>

#include "tests/support/PhysicsFixture.h"

namespace platform::testing {
namespace {

constexpr int LANE_A = 20;
constexpr int LANE_B = 21;

class LaneTest : public PhysicsTest {
  protected:
    LaneTest() {
        Physics2D::ResetForTests();
        Physics2D::IgnoreLayerCollision(LANE_A, LANE_B);
        Physics2D::laneLayers = LayerMask::Of(LANE_A) | LayerMask::Of(LANE_B);
    }
    ~LaneTest() override { Physics2D::ResetForTests(); }
};

TEST_F(LaneTest, ABallMeetsItsOwnLaneAndTheFloorAndPassesThroughTheOther) {
    BoxCollider2D* floor = FixedBox({0.0f, 0.0f}, {10.0f, 0.2f});
    Rigidbody2D* low = Ball({0.0f, 2.0f}, 0.5f, RigidbodyType2D::Dynamic, LANE_A);
    Rigidbody2D* other = Ball({0.05f, 4.0f}, 0.5f, RigidbodyType2D::Dynamic, LANE_B);
    Rigidbody2D* high = Ball({-0.05f, 6.0f}, 0.5f, RigidbodyType2D::Dynamic, LANE_A);
    auto* otherLog = other->gameObject()->AddComponent<ContactLog>();
    auto* lowLog = low->gameObject()->AddComponent<ContactLog>();
    Steps(150);
    // On the floor (its top at 0.1), the other lane's ball beside the first, the third on top.
    EXPECT_NEAR(low->transform()->position().y, 0.6f, 0.05f);
    EXPECT_NEAR(other->transform()->position().y, 0.6f, 0.05f);
    const auto* highShape = high->GetComponent<CircleCollider2D>();
    EXPECT_TRUE(std::any_of(lowLog->collisions.begin(), lowLog->collisions.end(),
                            [&](const Collision2D& k) { return k.collider == highShape; }))
        << "the ball of its own lane lands on it";
    EXPECT_EQ(otherLog->collisionEnter, 1) << "the floor only";
    EXPECT_EQ(world().BodyCount(), 4);

    // Queries report each collider once.
    std::array<Collider2D*, 8> found{};
    const int n = Physics2D::OverlapCircleNonAlloc({0.0f, 0.3f}, 0.4f, found);
    EXPECT_EQ(n, 3) << "the floor and both balls on it";
    EXPECT_EQ(std::count(found.begin(), found.begin() + n,
                         static_cast<Collider2D*>(other->GetComponent<CircleCollider2D>())),
              1);
    EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({0.0f, 0.3f}, 0.4f, found, LayerMask::Of(LANE_B)),
              1);
    EXPECT_EQ(found[0], static_cast<Collider2D*>(other->GetComponent<CircleCollider2D>()));
    std::array<RaycastHit2D, 8> hits{};
    const int h = Physics2D::RaycastNonAlloc({0.0f, 10.0f}, {0.0f, -1.0f}, hits, 20.0f);
    ASSERT_GE(h, 3);
    EXPECT_EQ(hits[static_cast<std::size_t>(h - 1)].collider, static_cast<Collider2D*>(floor));
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < i; ++j)
            EXPECT_NE(hits[static_cast<std::size_t>(i)].collider,
                      hits[static_cast<std::size_t>(j)].collider);
    EXPECT_EQ(Physics2D::OverlapPoint({0.0f, -0.05f}), static_cast<Collider2D*>(floor));
}

TEST_F(LaneTest, TheLanesFollowAFloorMovedByCodeAndABallThatChangesLane) {
    BoxCollider2D* floor = FixedBox({0.0f, 0.0f}, {10.0f, 0.2f});
    Rigidbody2D* a = Ball({0.0f, 2.0f}, 0.5f, RigidbodyType2D::Dynamic, LANE_A);
    Rigidbody2D* b = Ball({3.0f, 2.0f}, 0.5f, RigidbodyType2D::Dynamic, LANE_B);
    Steps(10);  // still falling (a body at rest sleeps, and a moved floor does not wake it)
    floor->transform()->SetPosition({0.0f, -5.0f, 0.0f});
    Steps(150);
    EXPECT_NEAR(a->transform()->position().y, -4.4f, 0.05f);
    EXPECT_NEAR(b->transform()->position().y, -4.4f, 0.05f);

    // A ball dropped onto the first, moved to the other lane in mid-air, falls past it.
    Rigidbody2D* c = Ball({0.0f, 0.0f}, 0.5f, RigidbodyType2D::Dynamic, LANE_A);
    Steps(5);
    c->gameObject()->layer = LANE_B;
    Steps(150);
    EXPECT_NEAR(c->transform()->position().y, -4.4f, 0.05f);
    EXPECT_EQ(world().BodyCount(), 4);
}

}  // namespace
}  // namespace platform::testing
