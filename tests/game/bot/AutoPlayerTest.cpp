/*
 * Checks the bot that plays the game, first its geometry and then whole levels in the real scene.
 * The geometry tests build a PoolSnapshot by hand, predict what a cut leaves, and check a planned
 * cut by passing it back through the same prediction. The scene tests install the bot, load the
 * scene and step the engine until enough level reports have arrived or a frame limit is reached.
 * What happened on the way is latched in local flags during the loop, because screens and rooms
 * are gone again by its end.
 */
#include "game/bot/AutoPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "game/meta/Chest.h"
#include "game/meta/ChestArea.h"
#include "game/meta/ChestRoomAdapter.h"
#include "game/meta/ChestRoomKeysManager.h"
#include "game/meta/ChestRoomView.h"
#include "game/ui/LeaderboardCanvas.h"
#include "game/ui/ShopCanvas.h"
#include "game/ui/UIManager.h"
#include "platform/geometry/Polygon.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/GameSceneFixture.h"

namespace {

using game::bot::KeptSide;
using game::bot::PoolSnapshot;

/// A square pool 10 across, corners clockwise from the bottom left: fence 0 is the left side,
/// 1 the top, 2 the right, 3 the bottom.
PoolSnapshot Square() {
    PoolSnapshot pool;
    // The area is 10 x 10 = 100, the sum that the plan test expects of the removed and kept parts.
    pool.corners = {{-5, -5}, {-5, 5}, {5, 5}, {5, -5}};
    return pool;
}

TEST(AutoPlayerTest, TheKeptSideFollowsTheFishRules) {
    struct Case {
        const char* what;
        std::vector<PoolSnapshot::FishAt> fish;
        bool saveFish;
        KeptSide kept;
    };
    // The line runs from the left fence (fence 0) at y = 1 to the right one (fence 2); ring A
    // holds the bottom left corner, so it is the side below the line.
    const PoolSnapshot::FishAt below{{0, -3}, false, false};
    const PoolSnapshot::FishAt above{{0, 3}, false, false};
    // The first flag is what sets a buoy apart from the fish above.
    const PoolSnapshot::FishAt buoyBelow{{2, -3}, true, false};
    // Without save-fish rules the side holding the fish is kept, and fish on both sides lose. With
    // no fish the size decides: ring A is 10 x 6 = 60 and ring B is 10 x 4 = 40. Under save-fish
    // rules a side needs a real fish, so a pool with none is lost instead of falling back to size.
    const Case cases[] = {
        {"fish below", {below}, false, KeptSide::A},
        {"fish above", {above}, false, KeptSide::B},
        {"fish on both sides", {below, above}, false, KeptSide::Lost},
        {"no fish: the larger side", {}, false, KeptSide::A},
        {"save-fish: the buoy does not count", {above, buoyBelow}, true, KeptSide::B},
        {"save-fish: a buoy only, nothing to keep", {buoyBelow}, true, KeptSide::Lost},
        {"save-fish: no fish at all", {}, true, KeptSide::Lost},
    };
    for (const Case& c : cases) {
        PoolSnapshot pool = Square();
        pool.fish = c.fish;
        pool.saveFishRules = c.saveFish;
        EXPECT_EQ(game::bot::PredictKeptSide(pool, 0, {-5, 1}, 2, {5, 1}), c.kept) << c.what;
    }
}

TEST(AutoPlayerTest, ThePredictionIsTheGamesCut) {
    // A pool with the origin on its left side. The line from the top fence at x = 5 to the bottom
    // one at x = 7 leaves 60 units to its left (ring A) and 40 to its right, but about the
    // origin the right side measures 100 against 60: with no fish the game keeps the right side.
    PoolSnapshot pool;
    pool.corners = {{0, -5}, {0, 5}, {10, 5}, {10, -5}};
    const auto cut = game::bot::PredictCut(pool, 1, {5, 5}, 3, {7, -5});
    ASSERT_TRUE(cut);
    // Ring A is a trapezium 5 wide at the top and 7 at the bottom: (5 + 7) / 2 x 10 = 60. Ring B
    // is (5 + 3) / 2 x 10 = 40.
    EXPECT_FLOAT_EQ(platform::Polygon::Area(cut->ringA), 60.0f);
    EXPECT_FLOAT_EQ(platform::Polygon::Area(cut->ringB), 40.0f);
    EXPECT_FLOAT_EQ(cut->measureA, 60.0f);
    // Adding the triangles from the origin to each edge of ring B without their signs gives 12.5 +
    // 50 + 7.5 + 30 = 100. With the 30 of the cutting line subtracted it would be the true area,
    // 40. For ring A, which has the origin on its edge, both ways give 60.
    EXPECT_FLOAT_EQ(cut->measureB, 100.0f);
    EXPECT_EQ(game::bot::PredictKeptSide(pool, 1, {5, 5}, 3, {7, -5}), KeptSide::B);
    // Swapping the two ends must not swap the answer: B means the right-hand part in both calls.
    EXPECT_EQ(game::bot::PredictKeptSide(pool, 3, {7, -5}, 1, {5, 5}), KeptSide::B)
        << "drawn upwards";
    // Both points lie on x = 0, the left fence, so the line separates nothing.
    EXPECT_EQ(game::bot::PredictKeptSide(pool, 0, {0, 1}, 1, {0, 5}), KeptSide::NoCut)
        << "along a fence";
}

TEST(AutoPlayerTest, ThePlanKeepsEveryFishAndStartsOutsideThePool) {
    PoolSnapshot pool = Square();
    pool.fish = {{{-2, -2}, false, true}, {{3, 1}, false, false}};
    const auto plan = game::bot::PlanCut(pool, 42);
    ASSERT_TRUE(plan);
    // A plan may name its fences in either order. The prediction is asked with the lower fence
    // first, and the points are swapped along with the fences so that each stays on its own.
    const bool inOrder = plan->fence1 < plan->fence2;
    EXPECT_NE(game::bot::PredictKeptSide(
                  pool, std::min(plan->fence1, plan->fence2), inOrder ? plan->p1 : plan->p2,
                  std::max(plan->fence1, plan->fence2), inOrder ? plan->p2 : plan->p1),
              KeptSide::Lost);
    EXPECT_FALSE(platform::Polygon::Contains(pool.corners, plan->start))
        << "the finger goes down outside the water";
    EXPECT_GT(glm::distance(plan->p1, plan->p2), 2.5f);
    EXPECT_GT(plan->removedArea, 10.0f) << "a large cut";
    // The two parts must make up the whole pool of 100; the tolerance allows for float rounding.
    EXPECT_NEAR(plan->removedArea + plan->keptArea, 100.0f, 1e-2f);
    // Measures from each fish to the nearest point of the cut itself, so the line has to pass
    // every fish with more than 1.5 to spare.
    for (const auto& fish : pool.fish)
        EXPECT_GT(glm::distance(fish.position, platform::Polygon::NearestPointOnSegment(
                                                   plan->p1, plan->p2, fish.position)),
                  1.5f);

    const auto again = game::bot::PlanCut(pool, 42);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->start, plan->start) << "the same seed gives the same plan";
    // The last argument decides where the finger may go down. When it refuses every point the
    // result is empty, not a plan with an unusable start.
    EXPECT_FALSE(game::bot::PlanCut(pool, 42, 600, [](glm::vec2) { return false; }))
        << "nowhere to put the finger";
}

TEST(AutoPlayerTest, ALineThroughTheNotchOfAPoolIsNeverPlanned) {
    PoolSnapshot pool;
    // A U-shaped pool: the notch lies between x = -2 and 2 above y = 0, and is outside the water.
    pool.corners = {{-6, -5}, {-6, 5}, {-2, 5}, {-2, 0}, {2, 0}, {2, 5}, {6, 5}, {6, -5}};
    pool.fish = {{{0, -3}, false, false}};
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        const auto plan = game::bot::PlanCut(pool, seed);
        ASSERT_TRUE(plan) << seed;
        // A line from (-2, 3) to (2, 3) has both ends on fences, but its middle (0, 3) lies in the
        // notch. That is the kind of line this check catches, over 20 seeds because the plan
        // depends on the seed.
        const glm::vec2 middle = (plan->p1 + plan->p2) * 0.5f;
        EXPECT_TRUE(platform::Polygon::Contains(pool.corners, middle)) << seed;
    }
}

TEST(AutoPlayerTest, TheReportLineNamesTheOutcome) {
    // The removed area is held as a fraction and printed as a percentage: 0.625 becomes 62.5%.
    EXPECT_EQ(game::bot::FormatReport({7, game::GameState::LoseFishOutOfBorder, 3, 0.625f, 1234}),
              "level 7 LoseFishOutOfBorder cuts 3 removed 62.5% score 1234");
}

}  // namespace

namespace {

class AutoPlayerSceneTest : public input_test::GameSceneFixture {};

TEST_F(AutoPlayerSceneTest, ThePlayerBotPlaysLevelAfterLevelThroughTheInput) {
    std::vector<std::string> lines;
    game::bot::AutoPlayer* bot = game::bot::AutoPlayer::Install(
        {.print = [&](const std::string& line) { lines.push_back(line); }});
    game::GameData::_level(1);
    platform::SceneManager::LoadScene("GameScene");
    // Every load after the first is the game's own: a screen's button began the reload.
    int loads = 0, loadsByTheScreens = 0;
    bool reloading = false;
    // Added after LoadScene was called, yet it still counts that first load, because the load
    // completes in a later step. The check of loads - 1 relies on this.
    auto handle = platform::SceneManager::sceneLoaded().Add([&](const std::string&) {
        ++loads;
        loadsByTheScreens += reloading;
    });
    // The frame limit turns a bot that gets stuck into a failed check instead of an endless loop.
    for (int frame = 0; frame < 60 * 600 && bot->reports.size() < 4; ++frame) {
        // Read before the step, because the load happens inside Step and the handler needs to know
        // whether a screen had already begun a reload.
        reloading = game::UIManager::IsReloading();
        engine.Step(FRAME);
    }
    // The handler refers to local variables, so it must be removed before they go out of scope.
    platform::SceneManager::sceneLoaded().Remove(handle);
    EXPECT_EQ(loadsByTheScreens, loads - 1) << "the bot never loads a scene itself";
    EXPECT_GE(loads, 4);
    ASSERT_GE(bot->reports.size(), 4u);
    EXPECT_EQ(lines.size(), bot->reports.size());
    EXPECT_EQ(bot->reports[0].level, 1);
    for (const game::bot::LevelReport& report : bot->reports) {
        SCOPED_TRACE(game::bot::FormatReport(report));
        EXPECT_NE(report.outcome, game::GameState::Playing) << "the level came to an end";
        EXPECT_GE(report.cuts, 1);
        EXPECT_GT(report.areaRemoved, 0.0f);
    }
    // Only the first level must be won. The later ones just have to end, with at least one cut and
    // some area removed.
    EXPECT_EQ(bot->reports[0].outcome, game::GameState::Win);
    EXPECT_EQ(bot->reports[1].level, 2) << "a won level moves on";
}

TEST_F(AutoPlayerSceneTest, TheBotOpensTheChestRoomThroughItsButtonsThenPlaysTheLevel) {
    game::RemoteConfigLoader::ABTestConfig.ChestRoomEnabled = true;
    // The keys are stored before the scene loads, so the room has its three keys when the level
    // begins.
    platform::PlayerPrefs::SetInt(game::ChestRoomKeysManager::TOTAL_COLLECTED_KEY, 3);
    platform::PlayerPrefs::Save();
    game::bot::AutoPlayer* bot =
        game::bot::AutoPlayer::Install({.print = [](const std::string&) {}});
    game::GameData::_level(6);
    platform::SceneManager::LoadScene("GameScene");
    bool opened = false;
    for (int frame = 0; frame < 60 * 300 && bot->reports.empty(); ++frame) {
        // Latched on each frame, because the room is closed again by the time the first report
        // ends the loop.
        opened = opened || game::ChestRoomKeysManager::IsChestRoomOpen();
        engine.Step(FRAME);
    }
    EXPECT_TRUE(opened);
    EXPECT_FALSE(game::ChestRoomKeysManager::IsChestRoomOpen());
    const auto& chests = game::ChestRoomAdapter::Instance()->chestRoomView->chestArea->chests;
    EXPECT_EQ(
        std::count_if(chests.begin(), chests.end(), [](const auto& c) { return c->IsOpen(); }), 6)
        << "three keys, and three more from the video of a level divisible by three";
    EXPECT_EQ(std::count(sdk->rewardedVideos.begin(), sdk->rewardedVideos.end(), "ChestRoom"), 1);
    ASSERT_EQ(bot->reports.size(), 1u);
    EXPECT_EQ(bot->reports[0].level, 6);
    EXPECT_GE(bot->reports[0].cuts, 1) << "the level was played after the room";
}

TEST_F(AutoPlayerSceneTest, TheBotStartsEachLevelFromTheHomeScreenAndVisitsItsScreens) {
    game::bot::AutoPlayer* bot =
        game::bot::AutoPlayer::Install({.print = [](const std::string&) {}});
    // Starting at 4, three won levels are 4, 5 and 6, which takes in both levels whose screens are
    // checked below.
    game::GameData::_level(4);
    platform::SceneManager::LoadScene("GameScene");
    bool leaderboard = false, shop = false;
    for (int frame = 0; frame < 60 * 600 && bot->reports.size() < 3; ++frame) {
        engine.Step(FRAME);
        // Looked up anew on each frame, since a reload can leave no manager for a while or put
        // another in its place.
        if (const game::UIManager* screens = game::UIManager::Instance.get()) {
            leaderboard |= static_cast<bool>(screens->leaderboardCanvas);
            shop |= static_cast<bool>(screens->shopCanvas);
        }
    }
    ASSERT_GE(bot->reports.size(), 3u);
    EXPECT_TRUE(leaderboard) << "opened on level 4 and left";
    EXPECT_TRUE(shop) << "opened on level 6 and left by its reload";
    for (const game::bot::LevelReport& report : bot->reports)
        EXPECT_NE(report.outcome, game::GameState::Playing) << game::bot::FormatReport(report);
}

}  // namespace
