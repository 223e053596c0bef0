/*
 * Checks what the creator builds for a level: the ring of fences and the ground made from it, the
 * number and kind of fish, and the choice of which fish to keep under the save-fish rules. A test
 * sets switches and global game data, calls StartLevel and then Create, and reads the creator's
 * fences, fishes and current segment. StartLevel fixes the random sequence, which makes a level
 * repeat from play to play. Create adds to the fishes list, so tests that replay levels clear it
 * first, while those on later pools let it grow.
 */
#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "game/level/LevelSegment.h"
#include "platform/base/Random.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/scene/Transform.h"
#include "tests/support/LevelFixture.h"

namespace level_test {
namespace {

using game::Fish;
using game::GameData;
using game::LevelCreator;

struct FishCounts {
    int total = 0, moving = 0, buoys = 0;
};

// The flags add as 0 or 1. A fish can be both moving and a buoy, so the parts need not sum to the
// total.
FishCounts Count(const LevelCreator& creator) {
    FishCounts c;
    for (const auto& fish : creator.fishes) {
        ++c.total;
        c.moving += fish->shouldMove;
        c.buoys += fish->isBuoy;
    }
    return c;
}

// The first point of a fence is enough: in a closed ring its second point is the next fence's
// first.
std::vector<glm::vec3> Corners(const LevelCreator& creator) {
    std::vector<glm::vec3> out;
    for (const auto& fence : creator.fences)
        out.push_back(fence->point1);
    return out;
}

/// Each fence starts where the previous one ended; the last ends where the first starts.
void ExpectClosedRing(const game::FenceList& ring) {
    ASSERT_FALSE(ring.empty());
    // Starting from the last fence makes the first comparison check the seam where the ring
    // closes.
    auto previous = ring.back();
    for (const auto& fence : ring) {
        EXPECT_EQ(previous->point2, fence->point1);
        EXPECT_EQ(fence->point1.z, 0.0f);
        previous = fence;
    }
}

class LevelCreatorTest : public LevelFixture {};

TEST_F(LevelCreatorTest, FixedOutlinesOnLevelsOneAndTwoOnEveryPool) {
    StartLevel(1);
    creator->Create();
    EXPECT_EQ(Corners(*creator),
              (std::vector<glm::vec3>{{8, -12, 0}, {8, 12, 0}, {-8, 12, 0}, {-8, -12, 0}}));
    ExpectClosedRing(creator->fences);
    // The outline is 16 by 24, which is 384.
    EXPECT_FLOAT_EQ(GameData::area, 384.0f);
    EXPECT_EQ(creator->currentLevelSegment->transform()->parent(), creator->transform());

    StartLevel(2);
    for (int pool = 0; pool < 3; ++pool) {
        // The pool number changes but the outline must not.
        GameData::segmentsPassed = pool;
        creator->Create();
        ASSERT_EQ(creator->fences.size(), 6u);
        EXPECT_EQ(creator->fences.front()->point1, glm::vec3(13, -11, 0));
        EXPECT_EQ(creator->fences.back()->point1, glm::vec3(4, -16, 0));
        ExpectClosedRing(creator->fences);
    }
}

TEST_F(LevelCreatorTest, GeneratedOutlineBuildsGroundAndArea) {
    StartLevel(12);
    creator->Create();
    EXPECT_GE(creator->fences.size(), 4u);
    ExpectClosedRing(creator->fences);
    // One ground point for each fence shows that no corner was lost or doubled on the way to the
    // collider.
    EXPECT_EQ(creator->currentLevelSegment->groundCollider2D->points().size(),
              creator->fences.size());
    EXPECT_GT(GameData::area, 450.0f);
}

TEST_F(LevelCreatorTest, LevelOneHasOneStaticFish) {
    StartLevel(1);
    creator->Create();
    ASSERT_EQ(creator->fishes.size(), 1u);
    const Fish& fish = *creator->fishes.front();
    EXPECT_FALSE(fish.shouldMove);
    EXPECT_FALSE(fish.isBuoy);
    EXPECT_EQ(fish.gameObject()->tag, "static");
    EXPECT_EQ(fish.transform()->position(), glm::vec3(0, 5, -3));
    EXPECT_EQ(fish.levelSegment.get(), creator->currentLevelSegment.get());
    EXPECT_EQ(fish.transform()->parent(), creator->currentLevelSegment->transform());
    // rfind with start 0 can only match at the beginning, so this tests for a prefix.
    EXPECT_EQ(fish.gameObject()->name.rfind("FISH ", 0), 0u);
}

// A row gives the fewest and the most fish over a whole band of levels, and both ends have to
// occur in it. On levels 10 to 40 the default is 3 or 4, the sequenced switch holds it at 3, and
// the adaptive one raises the upper limit by one, to 5 or, with both, to 4.
TEST_F(LevelCreatorTest, ClassicFishCountsByLevelBand) {
    struct Case {
        int firstLevel, lastLevel;
        bool sequenced, adaptive;
        int minFish, maxFish;
    };
    const Case cases[] = {
        {2, 4, false, false, 2, 2},  {5, 9, false, false, 3, 3},  {10, 40, false, false, 3, 4},
        {10, 40, true, false, 3, 3}, {10, 40, false, true, 3, 5}, {10, 40, true, true, 3, 4},
    };
    for (const Case& c : cases) {
        Switches().SequencedLevelEnabled = c.sequenced;
        Switches().AdaptableDifficultyEnabled = c.adaptive;
        // Start values outside the expected counts, so the first level replaces both.
        int fewest = 99, most = 0;
        for (int level = c.firstLevel; level <= c.lastLevel; ++level) {
            // Three wins in a row open the adaptive rule's extra fish.
            GameData::state = game::GameState::Win;
            GameData::winRate = 3;
            StartLevel(level);
            creator->fishes.clear();
            creator->Create();
            const FishCounts n = Count(*creator);
            fewest = std::min(fewest, n.total);
            most = std::max(most, n.total);
            // Every fish after the first moves; the first moves or not.
            EXPECT_GE(n.moving, n.total - 1) << "level " << level;
            for (std::size_t i = 1; i < creator->fishes.size(); ++i)
                EXPECT_TRUE(creator->fishes[i]->shouldMove) << "level " << level;
            EXPECT_EQ(n.buoys, 0);
            // More than three fish make the pool easier (0.7 with the default switches).
            if (!c.adaptive && !c.sequenced) {
                // A fourth fish lowers the difficulty from 0.7 to 0.625.
                const float drop = n.total > 3 ? 0.075f : 0.0f;
                EXPECT_NEAR(GameData::difficulty, 0.7f - drop, 1e-5f) << "level " << level;
            }
        }
        EXPECT_EQ(fewest, c.minFish) << c.firstLevel << " sequenced " << c.sequenced;
        EXPECT_EQ(most, c.maxFish) << c.firstLevel << " adaptive " << c.adaptive;
    }
}

// The fishes list is kept between pools, so it grows 3, 4, 5, and a later pool takes 0.075 off the
// difficulty, 0.15 in all after two.
TEST_F(LevelCreatorTest, LaterPoolsAddOneFishAndLowerDifficultyAgain) {
    Switches().SequencedLevelEnabled = true;
    StartLevel(6);
    ASSERT_EQ(GameData::segments, 3);
    const float start = GameData::difficulty;
    creator->Create();
    ASSERT_EQ(creator->fishes.size(), 3u);
    EXPECT_FLOAT_EQ(GameData::difficulty, start);

    GameData::segmentsPassed = 1;
    creator->Create();
    EXPECT_EQ(creator->fishes.size(), 4u);
    EXPECT_NEAR(GameData::difficulty, start - 0.075f, 1e-5f);
    GameData::segmentsPassed = 2;
    creator->Create();
    EXPECT_EQ(creator->fishes.size(), 5u);
    EXPECT_NEAR(GameData::difficulty, start - 0.15f, 1e-5f);
    // Each fish belongs to the pool it was made in; the new pool's fish is inside it.
    const Fish& last = *creator->fishes.back();
    EXPECT_EQ(last.levelSegment.get(), creator->currentLevelSegment.get());
    const glm::vec3 p = last.transform()->position();
    EXPECT_TRUE(creator->currentLevelSegment->groundCollider2D->OverlapPoint({p.x, p.y}));
}

TEST_F(LevelCreatorTest, LaterPoolFishMovesOnceThreeAreStatic) {
    StartLevel(7);
    creator->Create();
    // With three fish made static by hand, the new one has to move. Six pools are tried because a
    // single moving fish could be luck.
    for (auto& fish : creator->fishes)
        fish->shouldMove = false;
    for (int pool = 1; pool <= 6; ++pool) {
        GameData::segmentsPassed = pool;
        creator->Create();
        EXPECT_TRUE(creator->fishes.back()->shouldMove) << pool;
    }
}

TEST_F(LevelCreatorTest, ReplayOfALevelIsTheSameOnEveryPlay) {
    for (int level : {1, 3, 14}) {
        std::vector<std::vector<glm::vec3>> fishPlaces;
        std::vector<std::vector<glm::vec3>> rings;
        std::vector<std::vector<std::string>> names;
        for (int play = 0; play < 2; ++play) {
            // The first StartLevel and the extra draw disturb the generator; the second has to
            // bring it back to the level's own sequence, or the two plays differ.
            StartLevel(level);
            creator->fishes.clear();
            // Something else drew from the generator before the level started.
            platform::Random::Value();
            StartLevel(level);
            creator->Create();
            std::vector<glm::vec3> places;
            std::vector<std::string> fishNames;
            for (const auto& fish : creator->fishes) {
                places.push_back(fish->transform()->position());
                places.push_back(fish->transform()->eulerAngles());
                // A moving fish's tag carries its skin number, so a different skin on the second
                // play is noticed.
                fishNames.push_back(fish->gameObject()->name + fish->gameObject()->tag);
            }
            fishPlaces.push_back(places);
            rings.push_back(Corners(*creator));
            names.push_back(fishNames);
        }
        EXPECT_EQ(fishPlaces[0], fishPlaces[1]) << level;
        EXPECT_EQ(rings[0], rings[1]) << level;
        EXPECT_EQ(names[0], names[1]) << level;
    }
}

// The skin number of a moving fish is read from its tag. Six levels give the random choice several
// chances to pick a wrong one; static fish carry no skin number and are skipped.
TEST_F(LevelCreatorTest, OneSkinUnlockedMeansSkinZeroForEveryMovingFish) {
    struct Case {
        std::vector<std::int32_t> skins;
        std::vector<std::string> allowed;
    };
    const Case cases[] = {
        {{0}, {"moving 0"}},
        {{3, 5}, {"moving 3", "moving 5"}},
        {{0, 42}, {"moving 0"}},  // a skin without a template swims as skin 0
    };
    for (const Case& c : cases) {
        GameData::skins = c.skins;
        for (int level = 10; level < 16; ++level) {
            StartLevel(level);
            creator->fishes.clear();
            creator->Create();
            for (const auto& fish : creator->fishes) {
                if (!fish->shouldMove)
                    continue;
                const std::string& tag = fish->gameObject()->tag;
                EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), tag), c.allowed.end())
                    << tag;
            }
        }
    }
}

// Five fish, one to keep and four to get out. The kept fish comes first in the list, and it must
// be at least as near to the average position of the five as the others are.
TEST_F(LevelCreatorTest, SaveFishLevelOneKeepsTheMostCentralFish) {
    Switches().SaveNiceFishGameplayEnabled = true;
    StartLevel(1);
    creator->Create();
    const FishCounts n = Count(*creator);
    ASSERT_EQ(n.total, 5);
    EXPECT_EQ(n.buoys, 4);
    // Buoys count as moving as well, so all five do.
    EXPECT_EQ(n.moving, 5);
    EXPECT_EQ(GameData::totalFishToGetOut, 4);
    EXPECT_EQ(GameData::remainingFishToGetOut, 4);

    glm::vec3 centroid{0.0f};
    for (const auto& fish : creator->fishes)
        centroid += fish->transform()->position();
    centroid /= 5.0f;
    const Fish& kept = *creator->fishes.front();
    EXPECT_FALSE(kept.isBuoy);
    EXPECT_EQ(kept.gameObject()->tag, "keep");
    const float keptDistance = glm::distance(kept.transform()->position(), centroid);
    for (std::size_t i = 1; i < creator->fishes.size(); ++i) {
        EXPECT_TRUE(creator->fishes[i]->isBuoy);
        EXPECT_EQ(creator->fishes[i]->gameObject()->tag, "get out");
        EXPECT_LE(keptDistance,
                  glm::distance(creator->fishes[i]->transform()->position(), centroid));
    }
}

TEST_F(LevelCreatorTest, SaveFishCountsAndTheFarthestPairKept) {
    Switches().SaveNiceFishGameplayEnabled = true;
    struct Case {
        int level, minKeep, maxKeep, minOut, maxOut;
    };
    const Case cases[] = {{2, 2, 2, 2, 3}, {4, 2, 2, 2, 3}, {5, 3, 4, 3, 6}, {23, 3, 4, 3, 6}};
    for (const Case& c : cases) {
        for (int play = 0; play < 8; ++play) {
            StartLevel(c.level);
            // Draws as many numbers as the play's index, so the eight plays of a level start at
            // different points of the random sequence and can get different layouts.
            for (int skip = 0; skip < play; ++skip)
                platform::Random::Value();
            creator->fishes.clear();
            creator->Create();
            const FishCounts n = Count(*creator);
            const int keep = n.total - n.buoys;
            EXPECT_GE(keep, c.minKeep);
            EXPECT_LE(keep, c.maxKeep);
            EXPECT_GE(n.buoys, c.minOut);
            EXPECT_LE(n.buoys, c.maxOut);
            EXPECT_EQ(GameData::totalFishToGetOut, n.buoys);
            // The first two fish to keep are the two fish farthest apart.
            float farthest = 0.0f;
            for (const auto& a : creator->fishes)
                for (const auto& b : creator->fishes)
                    farthest = std::max(farthest, glm::distance(a->transform()->position(),
                                                                b->transform()->position()));
            ASSERT_FALSE(creator->fishes[0]->isBuoy);
            ASSERT_FALSE(creator->fishes[1]->isBuoy);
            EXPECT_FLOAT_EQ(glm::distance(creator->fishes[0]->transform()->position(),
                                          creator->fishes[1]->transform()->position()),
                            farthest);
        }
    }
}

// The choice depends on how many fish to keep. For one it is the candidate nearest the centroid:
// the first row averages to (5.75, 2.5), from which (4, 1) is about 2.3 away and the next nearest
// about 4.9. From two on it starts with the farthest pair. Ties go to the earlier find, and the
// rejected candidates keep their order.
TEST(ChooseFishPositionsTest, CentroidAndFarthestPairChoices) {
    struct Case {
        std::vector<glm::vec3> candidates;
        int keep;
        std::vector<glm::vec3> kept, out;
    };
    const Case cases[] = {
        // The most central candidate, whatever its place in the list.
        {{{0, 0, 0}, {10, 0, 0}, {4, 1, 0}, {9, 9, 0}},
         1,
         {{4, 1, 0}},
         {{0, 0, 0}, {10, 0, 0}, {9, 9, 0}}},
        // Two equally central candidates: the earlier one.
        {{{-1, 0, 0}, {1, 0, 0}}, 1, {{-1, 0, 0}}, {{1, 0, 0}}},
        // The farthest pair, in scan order.
        {{{5, 1, 0}, {0, 0, 0}, {10, 0, 0}}, 2, {{0, 0, 0}, {10, 0, 0}}, {{5, 1, 0}}},
        // Both diagonals of a square tie: the first pair found wins.
        {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
         2,
         {{0, 0, 0}, {1, 1, 0}},
         {{1, 0, 0}, {0, 1, 0}}},
        // Fewer candidates than fish to keep: all are kept.
        {{{0, 0, 0}, {3, 0, 0}}, 3, {{0, 0, 0}, {3, 0, 0}}, {}},
    };
    for (const Case& c : cases) {
        std::vector<glm::vec3> kept, out;
        LevelCreator::ChooseFishPositions(c.candidates, c.keep, kept, out);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(out, c.out);
    }
    // Beyond the pair, random picks fill the fish to keep; every candidate is used once.
    platform::Random::InitState(7);
    // 0 and 20 are the farthest pair; two of the other five are drawn at random and the last three
    // go out. The x values all differ, so the sort below gives one order to compare with the
    // input.
    const std::vector<glm::vec3> many = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0},
                                         {4, 0, 0}, {5, 0, 0}, {20, 0, 0}};
    std::vector<glm::vec3> kept, out;
    LevelCreator::ChooseFishPositions(many, 4, kept, out);
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept[0], glm::vec3(0, 0, 0));
    EXPECT_EQ(kept[1], glm::vec3(20, 0, 0));
    EXPECT_EQ(out.size(), 3u);
    std::vector<glm::vec3> all = kept;
    all.insert(all.end(), out.begin(), out.end());
    std::sort(all.begin(), all.end(), [](glm::vec3 a, glm::vec3 b) { return a.x < b.x; });
    EXPECT_EQ(all, many);
}

TEST_F(LevelCreatorTest, TeleportHandsEachFishTheCurrentPool) {
    StartLevel(5);
    creator->Create();
    // A copy from before the second Create, whose fish still belong to the first pool; a fish
    // added by the second pool is not in it.
    const std::vector<platform::Ref<Fish>> carried = creator->fishes;
    GameData::segmentsPassed = 1;
    creator->Create();
    creator->TeleportFishes(carried);
    for (const auto& fish : carried)
        EXPECT_EQ(fish->levelSegment.get(), creator->currentLevelSegment.get());
}

}  // namespace
}  // namespace level_test
