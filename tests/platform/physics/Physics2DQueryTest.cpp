/*
 * Casts rays, lines, circles and points at a row of fixed boxes and checks which colliders come
 * back, in what order and with what hit data. The fixture builds the row, and the tests then move,
 * disable or retag colliders, or flip the global query switches, and ask again. Expected distances
 * follow from the geometry: a box 0.2 wide centred at x has its faces at x - 0.1 and x + 0.1, and
 * a height of 4 makes it reach from y = -2 to 2.
 */
#include <array>

#include "tests/support/PhysicsFixture.h"

namespace platform::testing {
namespace {

constexpr int FENCE_LAYER = 8;
// Bit 8 alone, written as a literal so that comparing it with LayerMask::Of is a real check and
// not a circular one.
constexpr std::uint32_t FENCE_MASK = 256;

// Three upright fences across the x axis at x = 2, 5 and 8 (made far to near, so that the
// order of the hits cannot come from the order of creation), and a decoy on another layer.
class RaycastTest : public PhysicsTest {
  protected:
    RaycastTest() {
        // Each fence goes in at the front, so fences[0] stands at x = 2, fences[1] at 5 and
        // fences[2] at 8: the index is the order along a ray towards +x.
        for (float x : {8.0f, 5.0f, 2.0f})
            fences.insert(fences.begin(), FixedBox({x, 0.0f}, {0.2f, 4.0f}, FENCE_LAYER));
        // It stands between the first two fences, so a query that ignored the mask would report it
        // second instead of at the end.
        decoy = FixedBox({3.5f, 0.0f}, {0.2f, 4.0f}, 0);
    }
    std::vector<BoxCollider2D*> fences;
    BoxCollider2D* decoy;
};

TEST_F(RaycastTest, HitsComeNearestFirstAndStopAtTheCapacity) {
    EXPECT_EQ(LayerMask::Of(FENCE_LAYER), FENCE_MASK);
    // Capacities below, equal to and above the three fences in reach.
    for (std::size_t capacity : {1u, 2u, 3u, 5u}) {
        std::array<RaycastHit2D, 5> hits{};
        // The direction has length 2 but distances are in world units: the first hit must come at
        // 1.9, not 0.95.
        const int n = Physics2D::RaycastNonAlloc(
            {0.0f, 0.0f}, {2.0f, 0.0f}, std::span{hits}.first(capacity), 20.0f, FENCE_MASK);
        ASSERT_EQ(n, static_cast<int>(std::min<std::size_t>(capacity, 3))) << capacity;
        for (int i = 0; i < n; ++i) {
            const RaycastHit2D& h = hits[static_cast<std::size_t>(i)];
            EXPECT_EQ(h.collider, fences[static_cast<std::size_t>(i)]) << capacity << " " << i;
            // Near faces lie at 1.9, 4.9 and 7.9. The fraction is taken of the maximum distance,
            // so the first is 1.9 / 20 = 0.095.
            const float face = 1.9f + 3.0f * static_cast<float>(i);
            EXPECT_NEAR(h.distance, face, 1e-4f);
            EXPECT_NEAR(h.fraction, face / 20.0f, 1e-5f);
            EXPECT_NEAR(h.point.x, face, 1e-4f);
            EXPECT_NEAR(h.normal.x, -1.0f, 1e-5f);
            EXPECT_EQ(h.transform(), fences[static_cast<std::size_t>(i)]->transform());
        }
        // With a capacity of 5 there is no slot left to look at, and hits[5] would be out of
        // range.
        if (capacity < hits.size()) {
            EXPECT_FALSE(hits[capacity]) << "nothing written past the capacity";
        }
    }
    std::array<RaycastHit2D, 5> all{};
    EXPECT_EQ(Physics2D::RaycastNonAlloc({0.0f, 0.0f}, {1.0f, 0.0f}, all), 4)
        << "every layer: the decoy too";
    EXPECT_EQ(all[1].collider, decoy);
}

TEST_F(RaycastTest, RayStartingInsideAFence) {
    struct Case {
        bool startInColliders;
        std::vector<float> expectedDistances;
    };
    // The ray starts at x = 5, in the middle of fences[1]. Counting the start gives a hit at 0 and
    // then the face at 7.9, which is 2.9 away; otherwise only the latter remains.
    for (const Case& c : {Case{true, {0.0f, 2.9f}}, Case{false, {2.9f}}}) {
        Physics2D::queriesStartInColliders = c.startInColliders;
        std::array<RaycastHit2D, 3> hits{};
        const int n =
            Physics2D::RaycastNonAlloc({5.0f, 0.5f}, {1.0f, 0.0f}, hits, 10.0f, FENCE_MASK);
        ASSERT_EQ(n, static_cast<int>(c.expectedDistances.size())) << c.startInColliders;
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(hits[static_cast<std::size_t>(i)].distance,
                        c.expectedDistances[static_cast<std::size_t>(i)], 1e-4f);
        const RaycastHit2D first = Physics2D::Linecast({5.0f, 0.5f}, {15.0f, 0.5f}, FENCE_MASK);
        if (c.startInColliders) {
            EXPECT_EQ(hits[0].collider, fences[1]);
            // No face is crossed on the way in, so the hit takes the ray's own start as its point
            // and the reversed direction as its normal.
            EXPECT_EQ(hits[0].point, (glm::vec2{5.0f, 0.5f}));
            EXPECT_EQ(hits[0].normal, (glm::vec2{-1.0f, 0.0f})) << "against the ray";
            EXPECT_EQ(first.collider, fences[1]);
        } else {
            EXPECT_EQ(hits[0].collider, fences[2]);
            EXPECT_EQ(first.collider, fences[2]);
        }
    }
}

TEST_F(RaycastTest, LinecastAndRaycastReportTheFirstHitOnly) {
    const RaycastHit2D line = Physics2D::Linecast({0.0f, 1.0f}, {10.0f, 1.0f}, FENCE_MASK);
    ASSERT_TRUE(line);
    EXPECT_EQ(line.collider, fences[0]);
    // The line is 10 long and meets the face at 1.9, hence 0.19.
    EXPECT_NEAR(line.fraction, 0.19f, 1e-5f);
    EXPECT_NEAR(line.distance, 1.9f, 1e-4f);
    EXPECT_EQ(line.normal, (glm::vec2{-1.0f, 0.0f}));
    EXPECT_NEAR(line.point.y, 1.0f, 1e-5f);

    // Both end at x = 1.8, just before the face at 1.9.
    EXPECT_FALSE(Physics2D::Linecast({0.0f, 0.0f}, {1.8f, 0.0f}, FENCE_MASK)) << "short";
    EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 1.8f, FENCE_MASK));
    EXPECT_FALSE(Physics2D::Raycast({0.0f, 3.0f}, {1.0f, 0.0f}, 50.0f, FENCE_MASK)) << "above";
    // An infinite length must still give an ordinary hit.
    EXPECT_EQ(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, INFINITY, FENCE_MASK).collider,
              fences[0]);
    EXPECT_EQ(Physics2D::Raycast({10.0f, 0.0f}, {-1.0f, 0.0f}).collider, fences[2])
        << "from the other side";
    EXPECT_EQ(Physics2D::Linecast({0.0f, 0.0f}, {10.0f, 0.0f}).collider, fences[0]);
}

TEST_F(RaycastTest, TriggersAreHitUnlessSwitchedOff) {
    fences[0]->SetTrigger(true);
    EXPECT_EQ(Physics2D::Linecast({0.0f, 0.0f}, {10.0f, 0.0f}, FENCE_MASK).collider, fences[0]);
    // The line now passes through the trigger to the next fence, and the circle, which reaches
    // only from x = 1.5 to 2.5, finds nothing.
    Physics2D::queriesHitTriggers = false;
    EXPECT_EQ(Physics2D::Linecast({0.0f, 0.0f}, {10.0f, 0.0f}, FENCE_MASK).collider, fences[1]);
    std::array<Collider2D*, 4> found{};
    EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({2.0f, 0.0f}, 0.5f, found, FENCE_MASK), 0);
}

TEST_F(RaycastTest, CircleAndPointOverlaps) {
    std::array<Collider2D*, 4> found{};
    struct Case {
        glm::vec2 centre;
        float radius;
        std::size_t capacity;
        std::uint32_t mask;
        int expected;
    };
    // From (2.5, 0) the nearest face, at 2.1, is 0.4 away: a radius of 0.45 reaches it and 0.35
    // does not. From (3.5, 0) two fences are 1.4 away, and the decoy makes three once every layer
    // counts. The last circle is 0.5 above a fence's top, out of reach of 0.45.
    for (const Case& c :
         {Case{{2.5f, 0.0f}, 0.45f, 4, FENCE_MASK, 1}, Case{{2.5f, 0.0f}, 0.35f, 4, FENCE_MASK, 0},
          Case{{3.5f, 0.0f}, 1.6f, 4, FENCE_MASK, 2},
          Case{{3.5f, 0.0f}, 1.6f, 4, LayerMask::ALL, 3},
          Case{{3.5f, 0.0f}, 1.6f, 1, FENCE_MASK, 1},
          Case{{5.0f, 2.5f}, 0.45f, 4, FENCE_MASK, 0}}) {
        found.fill(nullptr);
        EXPECT_EQ(Physics2D::OverlapCircleNonAlloc(c.centre, c.radius,
                                                   std::span{found}.first(c.capacity), c.mask),
                  c.expected)
            << c.centre.x << "," << c.centre.y << " r" << c.radius << " cap " << c.capacity;
    }
    EXPECT_EQ(Physics2D::OverlapPoint({5.0f, 1.0f}, FENCE_MASK), fences[1]);
    EXPECT_EQ(Physics2D::OverlapPoint({5.0f, 2.5f}, FENCE_MASK), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({3.5f, 0.0f}, FENCE_MASK), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({3.5f, 0.0f}), decoy);
}

TEST_F(RaycastTest, QueriesSeeCollidersCreatedAndMovedSinceTheLastStep) {
    // The step settles the world first, so the move and the new collider below can reach the
    // queries only by being synced on demand.
    Steps(1);
    fences[0]->transform()->SetPosition({-5.0f, 0.0f, 0.0f});
    BoxCollider2D* fresh = FixedBox({4.0f, 0.0f}, {0.2f, 4.0f}, FENCE_LAYER);
    std::array<RaycastHit2D, 3> hits{};
    ASSERT_EQ(Physics2D::RaycastNonAlloc({0.0f, 0.0f}, {1.0f, 0.0f}, hits, 20.0f, FENCE_MASK), 3);
    EXPECT_EQ(hits[0].collider, fresh);
    EXPECT_EQ(hits[1].collider, fences[1]);

    // Without the automatic sync a moved fixed collider stays put until asked.
    Physics2D::autoSyncTransforms = false;
    // At x = 3 it would be hit before `fresh` at 4, so getting `fresh` shows that the world still
    // has the old place.
    fences[0]->transform()->SetPosition({3.0f, 0.0f, 0.0f});
    EXPECT_EQ(Physics2D::Linecast({0.0f, 0.0f}, {10.0f, 0.0f}, FENCE_MASK).collider, fresh);
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::Linecast({0.0f, 0.0f}, {10.0f, 0.0f}, FENCE_MASK).collider, fences[0]);
}

TEST_F(RaycastTest, DisabledAndInactiveCollidersAreNotFound) {
    // One fence leaves through its component and the next through its game object; undoing both
    // must bring back the original nearest hit.
    fences[0]->SetEnabled(false);
    EXPECT_EQ(Physics2D::Linecast({0.0f, 0.0f}, {10.0f, 0.0f}, FENCE_MASK).collider, fences[1]);
    fences[1]->gameObject()->SetActive(false);
    EXPECT_EQ(Physics2D::Linecast({0.0f, 0.0f}, {10.0f, 0.0f}, FENCE_MASK).collider, fences[2]);
    fences[0]->SetEnabled(true);
    fences[1]->gameObject()->SetActive(true);
    EXPECT_EQ(Physics2D::Linecast({0.0f, 0.0f}, {10.0f, 0.0f}, FENCE_MASK).collider, fences[0]);
}

// This uses the plain fixture, so no fences stand in the way of the rays.
TEST_F(PhysicsTest, AConcaveColliderIsOneHitAtItsOutline) {
    // A comb: the ray crosses its teeth and the triangles inside, yet reports it once.
    auto* comb = Object({0.0f, 0.0f})->AddComponent<PolygonCollider2D>();
    // A solid base up to y = 1 carries three teeth up to y = 3, with gaps at x = 2 to 3 and 4 to
    // 5. The ray at y = 2 enters the first tooth at x = 0.
    const std::vector<glm::vec2> outline = {{0, 0}, {6, 0}, {6, 3}, {5, 3}, {5, 1}, {4, 1},
                                            {4, 3}, {3, 3}, {3, 1}, {2, 1}, {2, 3}, {0, 3}};
    comb->SetPath(outline);
    std::array<RaycastHit2D, 4> hits{};
    ASSERT_EQ(Physics2D::RaycastNonAlloc({-1.0f, 2.0f}, {1.0f, 0.0f}, hits, 10.0f), 1);
    EXPECT_NEAR(hits[0].point.x, 0.0f, 1e-4f);
    EXPECT_EQ(Physics2D::Raycast({2.5f, 5.0f}, {0.0f, -1.0f}, 10.0f).point.y, 1.0f)
        << "down into a gap, onto its floor";
}

}  // namespace
}  // namespace platform::testing
