/*
 * Drives the game manager through running out of moves, winning, losing, reviving and passing on
 * to the next pool. The tests write the static GameData fields to set up a situation, then call
 * the manager or make a cut, and read the outcome back from the same fields. Delayed outcomes need
 * engine steps, which Run supplies.
 */
#include <vector>

#include "game/level/CutGeometry.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"
#include "tests/support/CutFixture.h"

namespace level_test {
namespace {

using game::GameData;
using game::GameState;

// The edges count from the left one: 0 is left, 1 top, 2 right and 3 bottom. Cut(1, ..., 3, ...)
// therefore runs from the top edge to the bottom one.
const std::vector<glm::vec2> SQUARE{{-10, -10}, {-10, 10}, {10, 10}, {10, -10}};

class GameFlowTest : public CutFixture {
  protected:
    // Advances in steps of 0.02 s, so 0.1 s takes about five.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.02f)
            engine.Step(0.02f);
    }
};

TEST_F(GameFlowTest, TheLastMoveWaitsForTheIdleCupThenJudgesByStars) {
    struct Case {
        int stars;
        GameState outcome;
    };
    for (const Case c : {Case{0, GameState::LoseByMoves}, Case{1, GameState::Win}}) {
        SCOPED_TRACE(c.stars);
        GameData::state = GameState::Playing;
        GameData::moves = 2;
        GameData::starsInLevel = c.stars;
        GameData::isCupActive = true;
        manager->DecreaseMoves();
        EXPECT_EQ(GameData::moves, 1);
        manager->DecreaseMoves();
        EXPECT_EQ(GameData::moves, 0);

        Run(3.0f);
        EXPECT_EQ(GameData::state, GameState::Playing);  // the cup is still busy
        GameData::isCupActive = false;
        // A tenth of a second of idleness is too short to judge the level, and the cup turning
        // busy again must call the check off.
        Run(0.1f);
        GameData::isCupActive = true;  // a ball drops in during the idle check
        Run(0.5f);
        EXPECT_EQ(GameData::state, GameState::Playing);
        GameData::isCupActive = false;
        // Half a second without a break is enough: no star loses by moves, one star wins.
        Run(0.5f);
        EXPECT_EQ(GameData::state, c.outcome);
    }
}

TEST_F(GameFlowTest, WinAndLoseActOnlyWhilePlaying) {
    GameData::_level(4);
    GameData::Reset();
    GameData::state = GameState::Playing;
    manager->Win();
    // Ignored, because Win has already left the Playing state; a second report to the SDK would
    // show in the count below.
    manager->Lose(GameState::LoseIntersect);
    EXPECT_EQ(GameData::state, GameState::Win);
    EXPECT_EQ(GameData::level, 5);
    EXPECT_EQ(GameData::winRate, 1);
    ASSERT_EQ(sdk->gamesFinished.size(), 1u);
    // The report names level 4, the one just played, although GameData::level has already moved on
    // to 5.
    EXPECT_EQ(sdk->gamesFinished[0],
              (platform::FakePublisherSdk::GameFinishedCall{true, 1.0f, "00004"}));
}

TEST_F(GameFlowTest, ReviveGivesTwoMovesAtZeroAndDropsTheFishThatAreOut) {
    Pool(SQUARE);
    game::Fish* kept = AddFish({-5, 0});
    game::Fish* lost = AddFish({5, 0});
    GameData::isMoveBased = true;
    GameData::moves = 0;
    // The cut at x = 2 leaves 240 of the 400 units of area on the left, with the fish at -5, and
    // 160 on the right, with the fish at 5. Revive keeps the fish on the larger side.
    ASSERT_TRUE(Cut(1, {2, 10}, 3, {2, -10}));  // fish on both sides: lost
    EXPECT_EQ(GameData::state, GameState::LoseFishOutOfBorder);
    GameData::moves = 0;

    manager->Revive();
    EXPECT_EQ(GameData::state, GameState::Playing);
    EXPECT_TRUE(GameData::revived);
    EXPECT_EQ(GameData::moves, 2);
    EXPECT_EQ(creator->fishes.size(), 1u);
    EXPECT_EQ(creator->fishes[0].get(), kept);
    EXPECT_FALSE(lost->gameObject()->activeSelf());

    // Moves left are kept as they are.
    GameData::moves = 1;
    manager->Revive();
    EXPECT_EQ(GameData::moves, 1);
}

TEST_F(GameFlowTest, APassedPoolShowsAnAdvertThenBuildsTheNextOneAbove) {
    auto* cameraObject = platform::GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    platform::Camera* camera = cameraObject->AddComponent<platform::Camera>();
    // Holds the advert open until FinishAdvert, so that the paused game can be checked in between.
    sdk->script.holdAdverts = true;
    GameData::_level(6);
    GameData::Reset();
    GameData::state = GameState::Playing;
    GameData::segments = 2;
    GameData::difficulty = 0.3f;
    Pool(SQUARE);
    game::Fish* fish = AddFish({-5, 0});
    game::LevelSegment* first = segment();

    ASSERT_TRUE(Cut(1, {-2, 10}, 3, {-2, -10}));  // half the first pool's measure
    EXPECT_EQ(GameData::segmentsPassed, 1);
    EXPECT_EQ(platform::Time::timeScale(), 0.0f);
    EXPECT_EQ(sdk->interstitialsRequested, 1);
    // The next pool is not built until the advert has ended.
    EXPECT_EQ(segment(), first);

    ASSERT_TRUE(sdk->FinishAdvert());
    EXPECT_EQ(platform::Time::timeScale(), 1.0f);
    ASSERT_NE(segment(), first);
    EXPECT_FLOAT_EQ(first->transform()->position().y, -50.0f);
    EXPECT_FLOAT_EQ(GameData::difficulty, 0.28f);
    EXPECT_EQ(GameData::areaFilled, 0.0f);
    EXPECT_EQ(GameData::state, GameState::Playing);
    // Read before Run, since the camera climbs its 50 units during the steps that follow, while
    // the old pool shrinks to nothing.
    const float cameraY = camera->transform()->position().y;
    EXPECT_EQ(creator->fishes.size(), 2u);  // the new pool brings one more

    Run(4.5f);
    EXPECT_NEAR(camera->transform()->position().y, cameraY + 50.0f, 1e-3f);
    EXPECT_EQ(first->transform()->localScale(), glm::vec3(0.0f));
    // The fish has swum through the portal into the new pool.
    EXPECT_EQ(fish->levelSegment.get(), segment());
    const glm::vec3 at = fish->transform()->position();
    // The position is tested against the collider too, as the segment reference alone would not
    // show that the fish has arrived.
    EXPECT_TRUE(segment()->groundCollider2D->OverlapPoint({at.x, at.y}));
}

}  // namespace
}  // namespace level_test
