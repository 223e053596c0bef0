/*
 * Checks the shape a fence takes between two points: a bar that is stretched, turned and centred
 * by SetPoints, with a pole at either end and a collider that follows. The fixture hangs a fence
 * built from its template under a pool object, and the tests set points and compare the transform
 * with geometry worked out by hand. The last tests cover the poles' lifetime and the placeholder,
 * whose poles hide and show with it.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/level/Fence.h"
#include "game/level/FencePlaceholder.h"
#include "game/scenes/LevelTemplates.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace game {
namespace {

constexpr float EPS = 1e-4f;

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, EPS);
    EXPECT_NEAR(actual.y, expected.y, EPS);
    EXPECT_NEAR(actual.z, expected.z, EPS);
}

class FenceTest : public ::testing::Test {
  protected:
    void SetUp() override { RegisterLevelTemplates(); }

    Fence* MakeFence() {
        pool = platform::GameObject::Create("Pool");
        auto* go = platform::Instantiate(FENCE_TEMPLATE, pool->transform());
        return go->GetComponent<Fence>();
    }

    platform::Engine engine;
    platform::GameObject* pool = nullptr;
};

TEST_F(FenceTest, PolesAreMadeBesideTheFence) {
    Fence* fence = MakeFence();
    ASSERT_TRUE(fence->pole1);
    ASSERT_TRUE(fence->pole2);
    EXPECT_NE(fence->pole1.get(), fence->pole2.get());
    // The poles are siblings of the bar, not children, so the bar's stretch does not distort them.
    EXPECT_EQ(fence->pole1->transform()->parent(), pool->transform());
    EXPECT_EQ(fence->pole2->transform()->parent(), pool->transform());
    EXPECT_EQ(fence->gameObject()->layer, LAYER_FENCE);
}

TEST_F(FenceTest, SetPointsStretchesTheBarFromFirstToSecondPoint) {
    struct Case {
        glm::vec3 p1, p2;
    };
    const Case cases[] = {
        {{0, 0, 0}, {4, 0, 0}},
        {{8, -12, 0}, {8, 12, 0}},
        {{-3, 2, 0}, {1, -5, 0}},
        {{13, -11, 0}, {11, 16, 0}},
    };
    Fence* fence = MakeFence();
    // One fence serves all the cases, so a turn or scale left from the case before would show up
    // here.
    for (const Case& c : cases) {
        fence->SetPoints(c.p1, c.p2);
        platform::Transform* t = fence->transform();
        const float length = glm::distance(c.p1, c.p2);
        EXPECT_EQ(fence->point1, c.p1);
        EXPECT_EQ(fence->point2, c.p2);
        ExpectNear(t->position(), (c.p1 + c.p2) * 0.5f);
        // The bar is one unit long along local y, so its y scale equals the distance: (-3, 2) to
        // (1, -5) gives the root of 65, about 8.06.
        ExpectNear(t->localScale(), {1.0f, length, 1.0f});
        // The bar's ends, half a unit along local y either way, are the two points.
        ExpectNear(t->TransformPoint({0, -0.5f, 0}), c.p1);
        ExpectNear(t->TransformPoint({0, 0.5f, 0}), c.p2);
        // The turn is about z only: the bar stays in the pool plane.
        ExpectNear(t->forward(), {0, 0, 1});
        ExpectNear(fence->pole1->transform()->position(), c.p1);
        ExpectNear(fence->pole2->transform()->position(), c.p2);
    }
}

TEST_F(FenceTest, EqualPointsLeaveAnUnrotatedBarOfNoLength) {
    Fence* fence = MakeFence();
    // A slanted bar comes first, so that the second call has a rotation to undo; equal points give
    // no direction to turn to.
    fence->SetPoints({1, 1, 0}, {5, 2, 0});
    fence->SetPoints({3, -2, 0}, {3, -2, 0});
    platform::Transform* t = fence->transform();
    ExpectNear(t->position(), {3, -2, 0});
    ExpectNear(t->localScale(), {1, 0, 1});
    const glm::quat q = t->rotation();
    // q and -q are the same rotation, so the sign of w is ignored; a size of 1 means no turn.
    EXPECT_NEAR(std::abs(q.w), 1.0f, EPS);
    ExpectNear(fence->pole1->transform()->position(), {3, -2, 0});
    ExpectNear(fence->pole2->transform()->position(), {3, -2, 0});
}

// The query is projected on the segment and held between its ends, and its depth is dropped. In
// the last row the share along the bar is (4 * 4 + 0 * 4) / 32 = 0.5, which gives the midpoint (1,
// 1).
TEST_F(FenceTest, NearestPointOnLine) {
    struct Case {
        glm::vec3 p1, p2, query, expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {4, 0, 0}, {2, 3, 0}, {2, 0, 0}},      // over the middle
        {{0, 0, 0}, {4, 0, 0}, {-3, 1, 0}, {0, 0, 0}},     // before the start
        {{0, 0, 0}, {4, 0, 0}, {9, -1, 0}, {4, 0, 0}},     // past the end
        {{0, 0, 0}, {4, 0, 0}, {1, 2, -5}, {1, 0, 0}},     // a touch on the plane z = -5
        {{2, 2, 0}, {2, 2, 0}, {7, -3, 0}, {2, 2, 0}},     // no length
        {{-1, -1, 0}, {3, 3, 0}, {3, -1, -5}, {1, 1, 0}},  // diagonal, from another depth
    };
    Fence* fence = MakeFence();
    for (const Case& c : cases) {
        fence->SetPoints(c.p1, c.p2);
        ExpectNear(fence->GetNearestPointOnLine(c.query), c.expected);
    }
}

TEST_F(FenceTest, ColliderFollowsTheBarOnTheFenceLayer) {
    Fence* fence = MakeFence();
    fence->SetPoints({-4, 3, 0}, {4, 3, 0});
    const std::uint32_t fenceMask = 1u << LAYER_FENCE;
    EXPECT_EQ(platform::Physics2D::OverlapPoint({0, 3}, fenceMask) != nullptr, true);
    EXPECT_EQ(platform::Physics2D::OverlapPoint({3.8f, 3}, fenceMask) != nullptr, true);
    EXPECT_EQ(platform::Physics2D::OverlapPoint({4.5f, 3}, fenceMask), nullptr);
    EXPECT_EQ(platform::Physics2D::OverlapPoint({0, 4}, fenceMask), nullptr);
    // No engine step is taken between the move and the queries, so the collider has to follow at
    // once; the old place at (0, 3) must be empty.
    fence->SetPoints({-2, -6, 0}, {-2, 6, 0});
    EXPECT_NE(platform::Physics2D::OverlapPoint({-2, 5.5f}, fenceMask), nullptr);
    EXPECT_EQ(platform::Physics2D::OverlapPoint({0, 3}, fenceMask), nullptr);
}

TEST_F(FenceTest, DestroyTakesThePolesAlong) {
    Fence* fence = MakeFence();
    // These references turn empty when their object is gone, which has happened by the end of the
    // step after Destroy.
    platform::Ref<platform::GameObject> pole1 = fence->pole1, pole2 = fence->pole2;
    platform::Ref<Fence> ref = fence;
    fence->Destroy();
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(pole1);
    EXPECT_FALSE(pole2);
    EXPECT_FALSE(ref);
}

TEST_F(FenceTest, PlaceholderStartsHiddenHandsAndShowsWithItsPoles) {
    auto* go = platform::Instantiate(FENCE_PLACEHOLDER_TEMPLATE);
    auto* placeholder = go->GetComponent<FencePlaceholder>();
    ASSERT_TRUE(placeholder->pole1);
    EXPECT_EQ(placeholder->pole1->transform()->parent(), nullptr);
    ASSERT_TRUE(placeholder->gesture());
    EXPECT_FALSE(placeholder->gesture()->activeSelf());
    EXPECT_FALSE(placeholder->gestureDefault->activeSelf());
    EXPECT_FALSE(go->layer == LAYER_FENCE);

    placeholder->SetPoints({0, 0, -5}, {3, 4, -5});
    EXPECT_NEAR(placeholder->Length(), 5.0f, EPS);
    // The poles are not children of the placeholder, so hiding the object alone would leave them
    // visible; Hide and Show have to switch them as well.
    placeholder->Hide();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FALSE(placeholder->pole1->activeSelf());
    EXPECT_FALSE(placeholder->pole2->activeSelf());
    placeholder->Show();
    EXPECT_TRUE(go->activeSelf());
    EXPECT_TRUE(placeholder->pole2->activeSelf());
}

}  // namespace
}  // namespace game
