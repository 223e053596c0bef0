/*
 * Checks cuts across a pool: a line between two fences splits the ring of fences in two, and one
 * side is kept while the other is drained. PlanCut works out the outcome without touching
 * anything; a cut then changes the ring, the collider and the measures in GameData, takes out fish
 * and may end the level. Tests set up a pool, add fish, make cuts and read the state of the shared
 * creator and GameData. That state outlives a single case, so loops that set up several pools
 * clear the fish and reset what they depend on.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/audio/SoundManager.h"

#include "game/level/CutGeometry.h"
#include "game/level/PolygonGenerator.h"
#include "platform/audio/Audio.h"
#include "platform/base/Random.h"
#include "platform/geometry/Polygon.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/scene/Transform.h"
#include "tests/support/CutFixture.h"

namespace level_test {
namespace {

using game::GameData;
using game::GameState;
using V = std::vector<glm::vec2>;

/// Clockwise; fences 0 left, 1 top, 2 right, 3 bottom.
const V SQUARE{{-10, -10}, {-10, 10}, {10, 10}, {10, -10}};
/// The square with a notch down to (0, 0) in its top; fences 2 and 3 are the notch's sides.
const V NOTCHED{{-10, -10}, {-10, 10}, {-2, 10}, {0, 0}, {2, 10}, {10, 10}, {10, -10}};

class SlicingTest : public CutFixture {};

TEST_F(SlicingTest, KeepsTheFishSideWhicheverWayTheLineIsDrawn) {
    struct Case {
        glm::vec2 fish;
        bool bottomFirst;
        V corners;
        float trueArea;
    };
    // The cut at x = 2 leaves 12 by 20, or 240, on the left and 8 by 20, or 160, on the right. The
    // smaller side is kept when the fish is there, so the fish decides and not the size.
    const Case cases[] = {
        {{-5, 0}, false, {{-10, -10}, {-10, 10}, {2, 10}, {2, -10}}, 240.0f},
        {{-5, 0}, true, {{-10, -10}, {-10, 10}, {2, 10}, {2, -10}}, 240.0f},
        {{5, 0}, false, {{2, 10}, {10, 10}, {10, -10}, {2, -10}}, 160.0f},
        {{5, 0}, true, {{2, 10}, {10, 10}, {10, -10}, {2, -10}}, 160.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fish.x << (c.bottomFirst ? " drawn up" : " down"));
        for (const auto& fish : creator->fishes)
            platform::Destroy(fish->gameObject());
        creator->fishes.clear();
        Pool(SQUARE);
        AddFish(c.fish);
        const float before = GameData::area;
        const bool cut =
            c.bottomFirst ? Cut(3, {2, -10}, 1, {2, 10}) : Cut(1, {2, 10}, 3, {2, -10});
        ASSERT_TRUE(cut);
        EXPECT_EQ(Corners(), c.corners);
        ExpectClosedRing();
        EXPECT_FLOAT_EQ(game::CutGeometry::TrueArea(creator->fences), c.trueArea);
        // areaFilled holds the measure of the water that is kept, so after this cut it is below
        // the measure of the full pool.
        EXPECT_LT(GameData::areaFilled, before);
        EXPECT_EQ(GameData::state, GameState::Playing);
        EXPECT_TRUE(segment()->groundCollider2D->OverlapPoint(c.fish));
        engine.Step(1.0f / 60.0f);
    }
}

TEST_F(SlicingTest, PlanningACutChangesNothingAndTheCutFollowsThePlan) {
    // With this switch on, fish added with true are buoys to be cut out, and the others are to be
    // kept.
    Switches().SaveNiceFishGameplayEnabled = true;
    Pool(SQUARE);
    AddFish({5, 0});
    AddFish({-5, 5}, true);
    // A snapshot of what planning could disturb: the ring, the collider, the point lists, the
    // random generator and the object counts. The random state matters because one extra draw
    // would change later random results.
    const V corners = Corners();
    const std::vector<glm::vec2> outline = segment()->groundCollider2D->points();
    const std::vector<glm::vec3> points = segment()->points;
    const std::vector<glm::vec2> points2D = segment()->points2D;
    const platform::RandomState random = platform::Random::GetState();
    const std::size_t objects = engine.ObjectCount();
    const int poolChildren = segment()->transform()->childCount();

    // Drawn from the bottom fence up: the outcome is in ring order all the same.
    const auto cut = creator->PlanCut(*FenceAt(3), {2, -10, 0}, *FenceAt(1), {2, 10, 0});
    ASSERT_TRUE(cut);
    // The lower fence index comes first and p1 lies on fence1, so the ends are swapped against the
    // drawing, and drawnBackwards records it.
    EXPECT_EQ(cut->fence1, 1u);
    EXPECT_EQ(cut->fence2, 3u);
    EXPECT_TRUE(cut->drawnBackwards);
    EXPECT_EQ(cut->p1, glm::vec2(2, 10));
    EXPECT_EQ(cut->p2, glm::vec2(2, -10));
    // Ring A keeps the corner that heads the ring and jumps from p1 to p2; ring B starts at p1 and
    // ends at p2.
    EXPECT_EQ(cut->ringA, (V{{-10, -10}, {-10, 10}, {2, 10}, {2, -10}}));
    EXPECT_EQ(cut->ringB, (V{{2, 10}, {10, 10}, {10, -10}, {2, -10}}));
    // About the origin: the whole square and ring A hold it, ring B does not.
    EXPECT_FLOAT_EQ(cut->measureBefore, 400.0f);
    EXPECT_FLOAT_EQ(cut->measureA, 240.0f);
    // Ring B makes triangles of 40, 100, 40 and 20 with the origin, 200 in all, though its true
    // area is 160.
    EXPECT_FLOAT_EQ(cut->measureB, 200.0f);
    // The numbers are positions in creator->fishes: 0 is the fish to keep at (5, 0), 1 the buoy at
    // (-5, 5). Ring A has the larger measure, but the fish to keep puts ring B first.
    EXPECT_EQ(cut->fishInA, (std::vector<std::size_t>{1}));
    EXPECT_EQ(cut->fishInB, (std::vector<std::size_t>{0}));
    EXPECT_FALSE(cut->keepA);
    EXPECT_FALSE(cut->endsLevel);

    EXPECT_EQ(Corners(), corners);
    ExpectClosedRing();
    EXPECT_EQ(segment()->groundCollider2D->points(), outline);
    EXPECT_EQ(segment()->points, points);
    EXPECT_EQ(segment()->points2D, points2D);
    EXPECT_TRUE(platform::Random::GetState() == random);
    EXPECT_EQ(engine.ObjectCount(), objects);
    EXPECT_EQ(segment()->transform()->childCount(), poolChildren);
    EXPECT_EQ(GameData::areaFilled, 0.0f);
    for (const auto& fish : creator->fishes)
        EXPECT_FALSE(fish->isOut);

    ASSERT_TRUE(Cut(3, {2, -10}, 1, {2, 10}));
    EXPECT_EQ(Corners(), cut->keptRing());
    EXPECT_FLOAT_EQ(GameData::areaFilled, cut->keptMeasure());
    ASSERT_EQ(creator->fishes.size(), 1u) << "the buoy was cut out";
    EXPECT_FALSE(creator->fishes.front()->isOut);
    EXPECT_EQ(placeholder->point1, glm::vec3(2, -10, 0)) << "the placeholder is only read";
    EXPECT_FALSE(creator->PlanCut(*FenceAt(0), {2, 0, 0}, *placeholder, {2, 5, 0}))
        << "a fence that is not in the ring";
}

TEST_F(SlicingTest, AdjacentFencesLeaveThreeFencesAndTheHeadMayBeSplit) {
    Pool(SQUARE);
    AddFish({-9, 9});
    ASSERT_TRUE(Cut(0, {-10, 6}, 1, {-6, 10}));
    EXPECT_EQ(Corners(), (V{{-10, 6}, {-10, 10}, {-6, 10}}));
    ExpectClosedRing();

    Pool(SQUARE);
    // The fish is moved to the lower half, so a level cut at y = 0 keeps the part with the ring's
    // head.
    creator->fishes.front()->transform()->SetPosition({0, -5, -3});
    ASSERT_TRUE(Cut(0, {-10, 0}, 2, {10, 0}));
    // The head's first piece heads the new ring.
    EXPECT_EQ(Corners(), (V{{-10, -10}, {-10, 0}, {10, 0}, {10, -10}}));
    ExpectClosedRing();
}

TEST_F(SlicingTest, FishOnBothSidesEndTheLevelAndTheLargerSideStays) {
    struct Case {
        bool bonus;
        float cutX;
        GameState state;
        float keptArea;
    };
    // At x = 2 the left side has 240 against 160. With a fish on each side one is lost either way;
    // the bonus level counts that as a win, the ordinary one as a loss.
    const Case cases[] = {
        {false, 2.0f, GameState::LoseFishOutOfBorder, 240.0f},
        {true, 2.0f, GameState::Win, 240.0f},
        {false, 0.0f, GameState::LoseFishOutOfBorder, 200.0f},  // equal: the right side stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cutX);
        for (const auto& fish : creator->fishes)
            platform::Destroy(fish->gameObject());
        creator->fishes.clear();
        // The case before ended the level, so play has to be resumed by hand.
        GameData::state = GameState::Playing;
        GameData::isBonusLevel = c.bonus;
        Pool(SQUARE);
        game::Fish* left = AddFish({-5, 0});
        game::Fish* right = AddFish({5, 0});
        ASSERT_TRUE(Cut(1, {c.cutX, 10}, 3, {c.cutX, -10}));
        EXPECT_EQ(GameData::state, c.state);
        EXPECT_FLOAT_EQ(game::CutGeometry::TrueArea(creator->fences), c.keptArea);
        ExpectClosedRing();
        const bool leftKept = c.cutX > 0.0f;
        EXPECT_EQ(left->isOut, !leftKept);
        EXPECT_EQ(right->isOut, leftKept);
        engine.Step(1.0f / 60.0f);
    }
    ASSERT_EQ(sdk->gamesFinished.size(), 3u);
    EXPECT_TRUE(sdk->gamesFinished[1].won);
}

TEST_F(SlicingTest, NoFishOnEitherSideKeepsTheLargerSideAndPlayGoesOn) {
    Pool(SQUARE);
    // The right side has 12 by 20, or 240. The level stays open here, whereas with
    // SaveNiceFishGameplayEnabled on, a cut through a pool without fish ends it.
    ASSERT_TRUE(Cut(3, {-2, -10}, 1, {-2, 10}));
    EXPECT_EQ(GameData::state, GameState::Playing);
    EXPECT_FLOAT_EQ(game::CutGeometry::TrueArea(creator->fences), 240.0f);
    ExpectClosedRing();
}

TEST_F(SlicingTest, EveryCutSoundsCountsAMoveAndFromTheThirdOnMayShowAnAdvert) {
    struct Case {
        const char* what;
        int level;
        bool advertSwitch, moveBased;
        // Interstitials asked for so far, after each of four cuts.
        std::vector<int> adverts;
    };
    // In these cases an advert needs both the switch and level 3, and the requests start at the
    // third cut, one for each cut from then on.
    const Case cases[] = {
        {"level 3, the switch on", 3, true, true, {0, 0, 1, 2}},
        {"level 2, the switch on", 2, true, false, {0, 0, 0, 0}},
        {"level 3, the switch off", 3, false, true, {0, 0, 0, 0}},
    };
    const game::AudioClipArray& slice = game::SoundManager::Instance()->slice;
    // Counts the sounds played so far that match a clip of the slice array. The test doesn't clear
    // that list between cases, so it compares against a count taken before the cuts.
    const auto slices = [&slice] {
        int n = 0;
        for (const auto& played : platform::Audio::PlayedForTests())
            for (const auto& clip : slice.clips)
                n += played.clipName == clip->name();
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameData::level = c.level;
        GameData::slices = 0;
        GameData::isMoveBased = c.moveBased;
        GameData::moves = 10;
        Switches().FSTriggerOnSliceEnabled = c.advertSwitch;
        const int advertsBefore = sdk->interstitialsRequested;
        const int soundsBefore = slices();
        for (const auto& fish : creator->fishes)
            platform::Destroy(fish->gameObject());
        creator->fishes.clear();
        Pool(SQUARE);
        AddFish({-8, 0});
        for (int cut = 0; cut < 4; ++cut) {
            // A strip off the right side each time.
            const float x = 8.0f - 2.0f * static_cast<float>(cut);
            // The line stands at x = 8, 6, 4 and then 2, so the fish at (-8, 0) stays in the kept
            // part, and the top and bottom fences keep their indices 1 and 3.
            ASSERT_TRUE(Cut(1, {x, 10}, 3, {x, -10}));
            EXPECT_EQ(sdk->interstitialsRequested - advertsBefore,
                      c.adverts[static_cast<std::size_t>(cut)])
                << "after cut " << cut + 1;
            EXPECT_EQ(GameData::moves, c.moveBased ? 9 - cut : 10);
            EXPECT_EQ(slices() - soundsBefore, cut + 1) << "the slice sound";
        }
        EXPECT_EQ(platform::Time::timeScale(), 1.0f) << "the closed advert gives the time back";
        engine.Step(1.0f / 60.0f);
    }
}

TEST_F(SlicingTest, AFreedFishNeverTurnsIntoTheLastBallTemplate) {
    Switches().SaveNiceFishGameplayEnabled = true;
    std::vector<std::string> made;
    // Builds a template that notes its name whenever it is instantiated. The inner lambda holds a
    // reference to the list but its own copy of the name.
    const auto named = [&made](std::string name) {
        return platform::Template{name, [&made, name](platform::Transform* parent) {
                                      made.push_back(name);
                                      return platform::GameObject::Create(name, parent);
                                  }};
    };
    creator->ballSpawnedOnSavedFish_prefabs = {named("first"), named("second"), named("last")};
    Pool(SQUARE);
    std::vector<game::Fish*> freed;
    // The fish stand from x = -9 to x = 8.55 in steps of 0.45, all inside the square. So many fish
    // make it very unlikely that a template which can be chosen is missed.
    for (int i = 0; i < 40; ++i)
        freed.push_back(AddFish({-9.0f + 0.45f * static_cast<float>(i), 0.0f}, true));
    creator->SplashFishes(freed);
    for (int frame = 0; frame < 150; ++frame)
        engine.Step(1.0f / 60.0f);
    ASSERT_GE(made.size(), 40u) << "one ball at least from each fish";
    EXPECT_GT(std::count(made.begin(), made.end(), "first"), 0);
    EXPECT_GT(std::count(made.begin(), made.end(), "second"), 0);
    EXPECT_EQ(std::count(made.begin(), made.end(), "last"), 0);
}

// Kept outside the test because the template's lambda captures nothing; a test has to set it to 0
// before use.
int ballsMade = 0;
platform::Template CountingBall() {
    return {"Ball", [](platform::Transform* parent) {
                ++ballsMade;
                return platform::GameObject::Create("Ball", parent);
            }};
}

TEST_F(SlicingTest, SaveFishRulesCutOutBuoysIntoBallsAndWinWithTheLast) {
    Switches().SaveNiceFishGameplayEnabled = true;
    creator->ballSpawnedOnSavedFish_prefabs = {CountingBall(), CountingBall()};
    ballsMade = 0;
    Pool(SQUARE);
    game::Fish* keep = AddFish({-5, 0});
    game::Fish* first = AddFish({6, 0}, true);
    // The fish is destroyed later in the test, after which the raw pointer mustn't be used; the
    // Ref turns false instead.
    platform::Ref<game::Fish> firstRef(first);
    AddFish({-6, 5}, true);

    ASSERT_TRUE(Cut(1, {2, 10}, 3, {2, -10}));
    EXPECT_TRUE(first->isOut);
    EXPECT_FALSE(keep->isOut);
    EXPECT_EQ(creator->fishes.size(), 2u);
    EXPECT_EQ(GameData::remainingFishToGetOut, 1);
    EXPECT_EQ(GameData::state, GameState::Playing);

    // Stops at the first ball, or after 200 frames of 0.02 seconds, which is 4 seconds.
    for (int frame = 0; frame < 200 && ballsMade == 0; ++frame)
        engine.Step(1.0f / 50.0f);
    EXPECT_GE(ballsMade, 1);
    EXPECT_LE(ballsMade, 3);
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(firstRef);

    // The second buoy sits in the top left; the fish to keep below the line.
    ASSERT_TRUE(Cut(0, {-10, 2}, 2, {2, 2}));
    EXPECT_EQ(GameData::remainingFishToGetOut, 0);
    EXPECT_EQ(GameData::state, GameState::Win);
}

TEST_F(SlicingTest, SaveFishRulesEndTheLevelUnlessOneSideAloneHoldsAFishToKeep) {
    // The line runs down the middle of the square: ring A is the left half, ring B the right
    // one, and their measures are equal.
    struct Case {
        const char* what;
        std::vector<std::pair<glm::vec2, bool>> fish;  // where, and whether it is to be cut out
        bool bonus;
        GameState state;
        V kept;
    };
    const V left{{-10, -10}, {-10, 10}, {0, 10}, {0, -10}};
    const V right{{0, 10}, {10, 10}, {10, -10}, {0, -10}};
    // Play goes on in the last case alone, where the right half has a fish to keep and the left
    // has none. In the others the tied measures keep the left half, while the rules without the
    // switch keep the right one on a tie.
    const Case cases[] = {
        {"a fish to keep on each side",
         {{{-5, 0}, false}, {{5, 0}, false}},
         false,
         GameState::LoseFishOutOfBorder,
         left},
        {"buoys only, one on each side",
         {{{-5, 0}, true}, {{5, 0}, true}},
         false,
         GameState::LoseFishOutOfBorder,
         left},
        {"a buoy on one side, nothing on the other",
         {{{5, 0}, true}},
         false,
         GameState::LoseFishOutOfBorder,
         left},
        {"no fish at all, on a bonus level", {}, true, GameState::Win, left},
        {"the fish to keep on the right, a buoy on each side",
         {{{5, 0}, false}, {{-5, 0}, true}, {{5, 5}, true}},
         false,
         GameState::Playing,
         right},
    };
    Switches().SaveNiceFishGameplayEnabled = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& fish : creator->fishes)
            platform::Destroy(fish->gameObject());
        creator->fishes.clear();
        engine.Step(1.0f / 60.0f);
        GameData::state = GameState::Playing;
        GameData::isBonusLevel = c.bonus;
        Pool(SQUARE);
        for (const auto& [at, buoy] : c.fish)
            AddFish(at, buoy);
        ASSERT_TRUE(Cut(1, {0, 10}, 3, {0, -10}));
        EXPECT_EQ(GameData::state, c.state);
        EXPECT_EQ(Corners(), c.kept);
    }
    // Four of the five cases end the level; entry 3 is the bonus level, which counts as won.
    ASSERT_EQ(sdk->gamesFinished.size(), 4u);
    EXPECT_FALSE(sdk->gamesFinished[2].won);
    EXPECT_TRUE(sdk->gamesFinished[3].won);
}

TEST_F(SlicingTest, LinesThatDoNotCutTheWaterInTwoChangeNothing) {
    struct Case {
        const char* what;
        std::size_t i;
        glm::vec2 p1;
        std::size_t j;
        glm::vec2 p2;
    };
    // At y = 5 the notch spans x = -1 to 1, so the first line lies wholly in the gap. The second
    // leaves the water and enters it again, which would make more than two parts. The last is
    // about 0.004 long, with both ends 0.003 from the corner.
    const Case cases[] = {
        {"across the notch, outside the water", 2, {-1, 5}, 3, {1, 5}},
        {"in and out across the notch", 0, {-10, 8}, 5, {10, 8}},
        {"through the notch's corner", 0, {-10, 0}, 5, {10, 0}},
        {"along a fence", 0, {-10, 10}, 1, {-5, 10}},
        {"one fence twice", 6, {-5, -10}, 6, {5, -10}},
        {"a hair long, at a corner", 0, {-10, 9.997f}, 1, {-9.997f, 10}},
    };
    Pool(NOTCHED);
    AddFish({-5, -5});
    const V corners = Corners();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Cut(c.i, c.p1, c.j, c.p2));
        EXPECT_EQ(Corners(), corners);
        EXPECT_EQ(GameData::areaFilled, 0.0f);
    }
}

TEST_F(SlicingTest, CutsThroughCornersAndHairThinSliversLeaveAClosedRing) {
    struct Case {
        const char* what;
        std::size_t i;
        glm::vec2 p1;
        std::size_t j;
        glm::vec2 p2;
        std::size_t fences;
    };
    const Case cases[] = {
        {"from a corner", 0, {-10, 10}, 2, {10, 0}, 4},
        {"corner to corner", 0, {-10, -10}, 2, {10, 10}, 3},
        {"a hair from a corner", 0, {-10, 9.996f}, 2, {10, 0}, 4},
        {"a sliver off a corner", 0, {-10, 9.98f}, 1, {-9.98f, 10}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& fish : creator->fishes)
            platform::Destroy(fish->gameObject());
        creator->fishes.clear();
        Pool(SQUARE);
        AddFish({0.5f, -8});
        ASSERT_TRUE(Cut(c.i, c.p1, c.j, c.p2));
        EXPECT_EQ(creator->fences.size(), c.fences);
        ExpectClosedRing();
        for (const auto& fence : creator->fences)
            EXPECT_GE(glm::distance(fence->point1, fence->point2),
                      game::CutGeometry::SNAP_DISTANCE);
        EXPECT_TRUE(platform::Polygon::IsSimple(Corners()));
        EXPECT_TRUE(segment()->groundCollider2D->OverlapPoint({0.5f, -8}));
        engine.Step(1.0f / 60.0f);
    }
}

TEST_F(SlicingTest, DrainingTheSideThatHoldsTheOriginNeverRaisesTheMeasure) {
    // About the origin, the measure of the thin strip kept here is larger than the whole pool's.
    Pool({{-10, -1}, {0, 0.5f}, {10, -1}});
    AddFish({0, -0.95f});
    // This is where the slanted sides reach y = -0.9: they rise 1.5 over a run of 10, so 0.1 up is
    // 0.667 in, giving 9.333.
    const float x = 10.0f - 10.0f * 0.1f / 1.5f;
    ASSERT_TRUE(Cut(0, {-x, -0.9f}, 1, {x, -0.9f}));
    // The pool measures 15. In the strip the long sides make triangles of 10 and 8.4 with the
    // origin and the short ends about 0.17 each, some 18.7 in all, because the origin now lies
    // outside.
    EXPECT_GT(segment()->CalculateArea(creator->fences), GameData::area);
    // The kept measure is capped at the one before the cut.
    EXPECT_FLOAT_EQ(GameData::areaFilled, GameData::area);
    EXPECT_EQ(GameData::diamondsInLevel, 0);
}

TEST_F(SlicingTest, RandomCutsOnRandomPoolsKeepTheRingSoundAndTheFishInside) {
    int cuts = 0;
    for (int pool = 0; pool < 150; ++pool) {
        platform::Random::InitState(4000 + pool);
        for (const auto& fish : creator->fishes)
            platform::Destroy(fish->gameObject());
        creator->fishes.clear();
        V corners;
        for (glm::vec3 p : game::PolygonGenerator::Generate(5 + pool % 40, 1, false))
            corners.emplace_back(p.x, p.z);
        Pool(corners);
        GameData::state = GameState::Playing;
        const glm::vec3 at = segment()->GetRandomPointInsidePolygonFromFence(0.75f);
        AddFish({at.x, at.y});

        for (int attempt = 0; attempt < 40; ++attempt) {
            const int n = static_cast<int>(creator->fences.size());
            const int i = platform::Random::Range(0, n);
            // Adds 1 to n - 1 and wraps, so j is never i: with n = 4 and i = 3, a draw of 1 gives
            // 0.
            const int j = (i + platform::Random::Range(1, n)) % n;
            const auto along = [](game::Fence* f) {
                // About one end in ten falls on the fence's first point and one in ten on its
                // second, so that cuts through corners come up often.
                const float r = platform::Random::Value();
                const float t = r < 0.1f ? 0.0f : (r < 0.2f ? 1.0f : platform::Random::Value());
                const glm::vec3 p = f->point1 + t * (f->point2 - f->point1);
                return glm::vec2{p.x, p.y};
            };
            game::Fence* fi = FenceAt(static_cast<std::size_t>(i));
            game::Fence* fj = FenceAt(static_cast<std::size_t>(j));
            // areaFilled stays 0 until a pool's first cut, so the full pool's measure is used
            // before that.
            const float measureBefore =
                GameData::areaFilled > 0 ? GameData::areaFilled : GameData::area;
            const float areaBefore = game::CutGeometry::TrueArea(creator->fences);
            const glm::vec2 from = along(fi), to = along(fj);
            // The plan is made before the cut, on the same ends, so both see the same ring. They
            // must agree on refusals too.
            const auto plan = creator->PlanCut(*fi, {from, 0.0f}, *fj, {to, 0.0f});
            if (!Cut(static_cast<std::size_t>(i), from, static_cast<std::size_t>(j), to)) {
                ASSERT_FALSE(plan) << "pool " << pool;
                continue;
            }
            ++cuts;
            ASSERT_TRUE(plan) << "pool " << pool;
            ASSERT_EQ(Corners(), plan->keptRing()) << "pool " << pool;
            // A fatal failure in a helper only leaves the helper; the macro makes it stop this
            // test as well.
            ASSERT_NO_FATAL_FAILURE(ExpectClosedRing()) << "pool " << pool;
            ASSERT_TRUE(platform::Polygon::IsSimple(Corners())) << "pool " << pool;
            // The measure may stay level because it is capped, but the true area has to shrink
            // with each cut.
            ASSERT_LE(GameData::areaFilled, measureBefore);
            ASSERT_LT(game::CutGeometry::TrueArea(creator->fences), areaBefore);
            for (const auto& fish : creator->fishes) {
                const glm::vec3 p = fish->transform()->position();
                ASSERT_TRUE(segment()->groundCollider2D->OverlapPoint({p.x, p.y}))
                    << "pool " << pool;
            }
        }
        engine.Step(1.0f / 60.0f);
    }
    // Of 6000 attempts more than 2000 must cut, or the checks inside the loop would have had
    // little to work on.
    EXPECT_GT(cuts, 2000);
}

}  // namespace
}  // namespace level_test
