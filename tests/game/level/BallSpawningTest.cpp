/*
 * Checks how a pool is filled with balls and emptied again: how many markers and special balls a
 * ground area yields under different switches, where special balls may land, and what a cut or a
 * withdrawn reward takes away. The fixture registers the ball templates, BuildPool lays a fenced
 * ground with no balls on it, and the tests then call the creator's spawning methods and read its
 * lists. Level, switches and counters are global state, so a test starts its level before building
 * a pool and puts changed switches back at the end.
 */
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "game/actors/Ball.h"
#include "game/actors/BallMystery.h"
#include "game/level/LevelSegment.h"
#include "game/meta/KeyCollectable.h"
#include "game/scenes/BallTemplates.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/ObjectPool.h"
#include "tests/support/LevelFixture.h"

namespace level_test {
namespace {

using game::Ball;
using game::GameData;

/// A 20 by 40 rectangle: a ground area of exactly 800.
const std::vector<glm::vec3> POOL_800{{10, 0, -20}, {10, 0, 20}, {-10, 0, 20}, {-10, 0, -20}};

// Markers come from the placeholders list and the rest from balls, so a slot taken by a gem or key
// ball is missing from markers.
struct Kinds {
    int markers = 0, times2 = 0, times3 = 0, mystery = 0, gems = 0, keys = 0;
};

class BallSpawningTest : public LevelFixture {
  protected:
    void SetUp() override {
        LevelFixture::SetUp();
        platform::Physics2D::ResetForTests();
        platform::ObjectPool::ResetForTests();
        game::RegisterBallTemplates();
        creator->ball_prefabs = game::LevelBallTemplates();
        creator->ballGem_prefab = platform::Resources::Load(game::BALL_GEM_TEMPLATE);
        creator->placeholder_prefab = platform::Resources::Load(game::BALL_MARKER_TEMPLATE);
        creator->key_prefab = platform::Resources::Load(game::KEY_TEMPLATE);
    }
    // The object pool is reached through static calls, so it is emptied on both sides of a test to
    // keep old instances out of the next test's counts.
    void TearDown() override { platform::ObjectPool::ResetForTests(); }

    /// The first steps of building a pool, with a given outline: a new pool, its fences and
    /// its ground, before any ball.
    void BuildPool(const std::vector<glm::vec3>& outline) {
        // Count reads whole lists, so balls left from an earlier pool on the same creator would be
        // added to the new tally. The fishes list is not touched here.
        creator->placeholders.clear();
        creator->balls.clear();
        creator->ballsAdded.clear();
        creator->ballsSpecial.clear();
        creator->fences.clear();
        platform::GameObject* pool =
            platform::Instantiate(creator->levelSegment_prefab, creator->transform());
        // UpdateGround is called through this segment and takes the fence list, so the segment is
        // set and the fences are made before the ground.
        creator->currentLevelSegment = pool->GetComponent<game::LevelSegment>();
        creator->CreateFence(outline);
        creator->currentLevelSegment->UpdateGround(creator->fences);
    }

    Kinds Count() const {
        Kinds k;
        k.markers = static_cast<int>(creator->placeholders.size());
        for (const auto& ball : creator->balls) {
            k.times2 += ball->value == 2;
            k.times3 += ball->value == 3;
            k.mystery += dynamic_cast<game::BallMystery*>(ball.get()) != nullptr;
            k.gems += ball->IsGem();
            k.keys += static_cast<bool>(ball->keyObject);
        }
        return k;
    }

    // Puts a bare fish, made without a template, in the creator's own list. The returned pointer
    // lets a test set it moving afterwards.
    game::Fish* StaticFishAt(glm::vec3 at) {
        auto* go = platform::GameObject::Create("Fish");
        go->transform()->SetPosition(at);
        auto* fish = go->AddComponent<game::Fish>();
        fish->shouldMove = false;
        creator->fishes.emplace_back(fish);
        return fish;
    }
};

// One marker stands for one unit of ground, 800 here, and low quality or a bonus level halves
// that. The ball count grows by markers plus times-two balls only: 800 + 9 = 809 in the classic
// row and 400 + 12 = 412 on the bonus level, so times-three and mystery balls leave it alone.
TEST_F(BallSpawningTest, CountsFollowTheGroundArea) {
    struct Case {
        const char* name;
        int level;
        bool mystery, bonus, lowQuality, saveFish;
        int markers, times2, times3, ballsAdded;
    };
    const Case cases[] = {
        {"classic", 6, true, false, false, false, 800, 9, 1, 809},
        {"no mystery balls", 6, false, false, false, false, 800, 10, 1, 810},
        {"low quality", 6, true, false, true, false, 400, 9, 1, 409},
        {"bonus level", 10, true, true, false, false, 400, 12, 3, 412},
        {"bonus switch on an ordinary level", 6, false, true, false, false, 800, 10, 1, 810},
        {"save-fish rules", 6, true, false, false, true, 800, 0, 0, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel(c.level);
        // With this switch on, the classic row expects nine times-two balls instead of ten,
        // whether or not a mystery ball turns up.
        Switches().MysteryMultipliersEnabled = c.mystery;
        Switches().BonusLevelEnabled = c.bonus;
        Switches().SaveNiceFishGameplayEnabled = c.saveFish;
        GameData::lowQuality = c.lowQuality;
        // With this flag set, gems take marker slots, as the gem test shows, and the exact marker
        // counts would fail.
        GameData::isBonusLevel = false;
        const int before = GameData::balls;
        BuildPool(POOL_800);
        creator->SpawnBalls();
        const Kinds k = Count();
        EXPECT_EQ(k.markers, c.markers);
        EXPECT_EQ(k.times2, c.times2);
        EXPECT_EQ(k.times3, c.times3);
        // A mystery ball is a matter of chance, so only its upper limit is fixed.
        EXPECT_LE(k.mystery, c.mystery ? 1 : 0);
        EXPECT_EQ(GameData::balls - before, c.ballsAdded);
        EXPECT_EQ(static_cast<int>(creator->ballsSpecial.size()), k.times2 + k.times3 + k.mystery);
        for (const auto& marker : creator->placeholders) {
            ASSERT_TRUE(creator->currentLevelSegment->groundCollider2D->OverlapPoint(
                {marker->position().x, marker->position().y}));
            ASSERT_FLOAT_EQ(marker->position().z, -0.1f);
        }
        GameData::lowQuality = false;
    }
    Switches() = {};
}

// With 200 tries at 0.75 the spread is about 0.03, so the tolerance of 0.08 accepts roughly 134 to
// 166 mystery balls.
TEST_F(BallSpawningTest, MysteryBallThreeTimesOutOfFour) {
    int made = 0;
    constexpr int POOLS = 200;
    StartLevel(6);
    const std::vector<glm::vec3> small{{3, 0, -3}, {3, 0, 3}, {-3, 0, 3}, {-3, 0, -3}};
    for (int i = 0; i < POOLS; ++i) {
        BuildPool(small);
        creator->SpawnBalls();
        made += Count().mystery;
        platform::Destroy(creator->currentLevelSegment->gameObject());
        engine.Step(0.0f);
    }
    EXPECT_NEAR(made / double(POOLS), 0.75, 0.08);
}

// The key is due on the first pool of level 4 and in none of the other rows, not even the second
// pool of that level. The ground is 8 by 8, which gives 64 slots; the key ball uses one and leaves
// 63 markers.
TEST_F(BallSpawningTest, KeyBallTakesTheFirstMarkerSlotOnlyWhenDue) {
    struct Case {
        int level, segmentsPassed, keys;
    };
    Switches().ChestRoomEnabled = true;
    const std::vector<glm::vec3> small{{4, 0, -4}, {4, 0, 4}, {-4, 0, 4}, {-4, 0, -4}};
    for (const Case& c :
         {Case{4, 0, 1}, Case{2, 0, 0}, Case{3, 0, 0}, Case{5, 0, 0}, Case{4, 1, 0}}) {
        StartLevel(c.level);
        GameData::segmentsPassed = c.segmentsPassed;
        BuildPool(small);
        creator->SpawnBalls();
        const Kinds k = Count();
        EXPECT_EQ(k.keys, c.keys) << "level " << c.level << ", pool " << c.segmentsPassed;
        if (c.keys) {
            EXPECT_EQ(k.markers + 1, 64) << "the key ball stands in one marker's place";
            EXPECT_TRUE(creator->balls.front()->keyObject->gameObject()->activeSelf());
        }
    }
    Switches() = {};
}

TEST_F(BallSpawningTest, SpecialBallsKeepAwayFromStaticFishAndFences) {
    StartLevel(6);
    BuildPool(POOL_800);
    const std::vector<glm::vec3> fish{{0, 0, -3}, {4, 8, -3}, {-5, -10, -3}, {6, -14, -3}};
    for (glm::vec3 f : fish)
        StaticFishAt(f);
    auto* mover = StaticFishAt({-4, 6, -3});
    mover->shouldMove = true;
    GameData::addxBalls = 60;
    creator->SpawnxBallsRV();
    ASSERT_EQ(creator->ballsAdded.size(), 60u);
    bool nearMover = false;
    for (const auto& ball : creator->ballsAdded) {
        const glm::vec3 p = ball->transform()->position();
        for (glm::vec3 f : fish)
            EXPECT_GE(glm::length(glm::vec2{p.x - f.x, p.y - f.y}), 2.5f);
        // The fences are the outline's sides: the sphere of radius 1 stays clear of their bars.
        EXPECT_GT(std::min(10.0f - std::abs(p.x), 20.0f - std::abs(p.y)), 1.0f);
        // The offset from the mover at (-4, 6). One ball of the 60 within 2.5 of it is enough to
        // show that moving fish are ignored.
        nearMover |= glm::length(glm::vec2{p.x + 4, p.y - 6}) < 2.5f;
    }
    EXPECT_TRUE(nearMover) << "moving fish do not push special balls away";
}

// No spot in this pool satisfies both distances: a ball more than 1 from the fences has x and y
// within 1 of the centre, at most about 1.41 from the fish, where 2.5 is wanted. The balls are
// placed all the same, with one warning for each.
TEST_F(BallSpawningTest, ACrowdedPoolStillGetsItsSpecialBalls) {
    StartLevel(6);
    const std::vector<glm::vec3> small{{2, 0, -2}, {2, 0, 2}, {-2, 0, 2}, {-2, 0, -2}};
    BuildPool(small);
    StaticFishAt({0, 0, -3});
    core_test::LineRecorder warnings(platform::LogLevel::Warning);
    GameData::addxBalls = 2;
    creator->SpawnxBallsRV();
    EXPECT_EQ(creator->ballsAdded.size(), 2u);
    EXPECT_EQ(warnings.lines.size(), 2u);
}

TEST_F(BallSpawningTest, RemovingTheRewardedBallsRestoresTheLists) {
    StartLevel(6);
    BuildPool(POOL_800);
    creator->SpawnBalls();
    const auto balls = creator->balls;
    const auto special = creator->ballsSpecial;
    const int counted = GameData::balls;
    GameData::addxBalls = 3;
    creator->SpawnxBallsRV();
    EXPECT_EQ(creator->balls.size(), balls.size() + 3);
    EXPECT_EQ(GameData::balls, counted);
    // RemoveBallsRV empties ballsAdded, so the references are copied first to watch the balls go.
    std::vector<platform::Ref<Ball>> added = creator->ballsAdded;
    creator->RemoveBallsRV();
    EXPECT_EQ(creator->balls, balls);
    EXPECT_EQ(creator->ballsSpecial, special);
    EXPECT_TRUE(creator->ballsAdded.empty());
    engine.Step(0.0f);
    for (const auto& ball : added)
        EXPECT_FALSE(ball);
}

// 800 slots at one in five give 160 gems on average with a spread of about 11, so 40 either way is
// a wide margin. The sum is exact, because a slot holds either a gem or a marker.
TEST_F(BallSpawningTest, GemsOnBonusLevelsOneMarkerSlotInFive) {
    StartLevel(10);
    GameData::isBonusLevel = true;
    BuildPool(POOL_800);
    creator->SpawnBalls();
    const Kinds k = Count();
    EXPECT_NEAR(k.gems, 160, 40);
    EXPECT_EQ(k.gems + k.markers, 800);
}

TEST_F(BallSpawningTest, ACutFreesTheMarkersAndBallsItLeavesOutside) {
    StartLevel(6);
    BuildPool(POOL_800);
    creator->SpawnBalls();
    const std::size_t markers = creator->placeholders.size();
    // What the cut leaves: the half of the pool with x below 0.
    const std::vector<glm::vec2> kept{{0, -20}, {0, 20}, {-10, 20}, {-10, -20}};
    // The outline is replaced on the collider itself, so only the check that follows a cut is
    // exercised.
    creator->currentLevelSegment->groundCollider2D->SetPath(kept);
    creator->CheckIfBallsAreOutside();

    for (const auto& marker : creator->placeholders)
        ASSERT_LT(marker->position().x, 0.0f);
    // Half the ground is gone, so about 400 of the 800 markers should be freed; the limits leave
    // room for uneven placing.
    const std::size_t freed = markers - creator->placeholders.size();
    EXPECT_GT(freed, 300u);
    EXPECT_LT(freed, 500u);
    int released = 0;
    for (const auto& ball : creator->balls) {
        EXPECT_EQ(ball->isOut, ball->transform()->position().x > 0.0f);
        released += ball->isOut;
    }
    EXPECT_GT(released, 0);
    // Every freed marker is a released ordinary ball from the object pool, on the side that went.
    // (Without a cup in this scene the released balls stay under the pool.)
    int pooledOut = 0;
    for (auto* ball : creator->currentLevelSegment->gameObject()->GetComponentsInChildren<Ball>())
        if (ball->isNormal && ball->isOut) {
            ++pooledOut;
            EXPECT_GT(ball->transform()->position().x, 0.0f);
        }
    EXPECT_EQ(pooledOut, static_cast<int>(freed));
    EXPECT_EQ(platform::ObjectPool::InstanceCount(game::BALL_PLAIN_TEMPLATE) -
                  platform::ObjectPool::IdleCount(game::BALL_PLAIN_TEMPLATE),
              static_cast<int>(freed));
}

}  // namespace
}  // namespace level_test
