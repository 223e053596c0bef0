/*
 * Builds one pool of the level and puts its fish in. Create makes the pool object, lays the fence
 * ring from an outline, then has the ground, balls and area derived from that ring before one of
 * the two rule sets adds the fish. Both rule sets end in CreateFish, which picks the template and
 * appends to the fish list that outlives the pool. The steps draw from one shared seeded
 * generator, so changing the number or order of draws changes the levels players get.
 */
#include "game/level/LevelCreator.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "game/actors/Fish.h"
#include "game/core/GameData.h"
#include "game/core/RemoteConfigLoader.h"
#include "game/level/LevelSegment.h"
#include "game/level/PolygonGenerator.h"
#include "platform/base/Mathf.h"
#include "platform/base/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace game {

void LevelCreator::Create() {
    placeholders.clear();
    balls.clear();
    ballsAdded.clear();
    ballsSpecial.clear();
    // CreateFence appends, so the ring has to be empty here or the new pool's fences would join
    // the old ones.
    fences.clear();

    platform::GameObject* pool = platform::Instantiate(levelSegment_prefab, transform());
    currentLevelSegment = pool ? pool->GetComponent<LevelSegment>() : nullptr;
    if (!currentLevelSegment)
        return;

    // Tested for every pool, so every pool of level 2 has the level 2 outline.
    if (GameData::level == 2)
        CreateLevelMax();
    else if (GameData::level == 1)
        CreateLevel1();
    else
        CreateFence(PolygonGenerator::Generate(0));

    // The ground, the balls and the area all work from the ring, so the outline must be complete
    // by now.
    currentLevelSegment->UpdateGround(fences);
    SpawnBalls();
    const float area = currentLevelSegment->CalculateArea(fences);

    if (RemoteConfigLoader::ABTestConfig.SaveNiceFishGameplayEnabled)
        GenerateSaveFishLevels();
    else
        GenerateClassicLevels();

    // The list also holds fish from earlier pools, so a later pool can pass the limit with a
    // single new fish. Three fish leave the difficulty alone; four lower it.
    if (static_cast<int>(fishes.size()) > MANY_FISH)
        GameData::difficulty -= DIFFICULTY_DROP_MANY_FISH;
    GameData::area = area;
}

void LevelCreator::CreateLevel1() {
    CreateFence(LEVEL1_OUTLINE);
}

void LevelCreator::CreateLevelMax() {
    CreateFence(LEVEL_MAX_OUTLINE);
}

void LevelCreator::CreateLevelVIDEO() {
    CreateFence(LEVEL_VIDEO_OUTLINE);
}

// The level 1 outline gives a first fence from (8, -12, 0) to (8, 12, 0) and a fourth from (-8,
// -12, 0) back to (8, -12, 0). The outline's y is dropped. Without a current pool nothing is made.
void LevelCreator::CreateFence(std::span<const glm::vec3> pts) {
    if (!currentLevelSegment)
        return;
    const std::size_t n = pts.size();
    for (std::size_t i = 0; i < n; ++i) {
        platform::GameObject* object =
            platform::Instantiate(fence_prefab, currentLevelSegment->transform());
        Fence* fence = object ? object->GetComponent<Fence>() : nullptr;
        if (!fence)
            continue;
        const glm::vec3 a = pts[i];
        const glm::vec3 b = pts[i + 1 < n ? i + 1 : 0];
        fence->SetPoints({a.x, a.z, 0.0f}, {b.x, b.z, 0.0f});
        fences.emplace_back(fence);
    }
}

// Entries whose fish is gone are skipped; resting fish brought from earlier pools count too.
int LevelCreator::StaticFishCount() const {
    return static_cast<int>(std::count_if(
        fishes.begin(), fishes.end(), [](const auto& fish) { return fish && !fish->shouldMove; }));
}

void LevelCreator::GenerateClassicLevels() {
    const int level = GameData::level;
    // CreateFish reads a zero position as a request for a random place.
    const glm::vec3 randomPlace{0.0f};
    if (GameData::segmentsPassed > 0) {
        // A further pool adds one fish, which moves about two times in three. Once three fish are
        // resting it moves in any case, though the number is still drawn.
        const bool likesToMove = platform::Random::Value() > 0.33f;
        CreateFish(likesToMove || StaticFishCount() >= 3, false, randomPlace);
        return;
    }
    if (level <= 1) {
        CreateFish(false, false, LEVEL1_FISH_POSITION);
        return;
    }
    if (level <= 9) {
        const bool firstMoves = platform::Random::Value() > 0.5f;
        CreateFish(firstMoves, false, randomPlace);
        // Levels 2 to 4 get two fish in all and levels 5 to 9 three; only the first of them may
        // rest.
        const int moving = level <= 4 ? 1 : 2;
        for (int i = 0; i < moving; ++i)
            CreateFish(true, false, randomPlace);
        return;
    }

    // The value is drawn before the threshold, and the seeded result depends on that order. With a
    // threshold of 0.4 the first fish rests for values below 0.4 and moves otherwise.
    const float v = platform::Random::Value();
    const float threshold = platform::Random::Range(0.2f, 0.65f);
    CreateFish(v >= threshold, false, randomPlace);

    const ABTestConfig& config = RemoteConfigLoader::ABTestConfig;
    // The upper end of an integer range is left out. A bound of 3 therefore always gives two
    // further fish; a bound of 4 gives two, and a third if the check made after the second draws
    // 3.
    int bound = config.SequencedLevelEnabled ? 3 : 4;
    // Adds 0 or 1 to the bound. The extra number is drawn only when both conditions hold.
    if (config.AdaptableDifficultyEnabled && GameData::winRate >= 3)
        bound += platform::Random::Range(0, 2);
    // Before each further fish, a number from 2 below the bound says how many there may be.
    for (int made = 0; made < platform::Random::Range(2, bound); ++made)
        CreateFish(true, false, randomPlace);
}

// Upper ends are left out here as well: levels 2 to 4 have two fish to keep and two or three to
// get out, later levels three or four to keep and three to six to get out.
void LevelCreator::GenerateSaveFishLevels() {
    const int level = GameData::level;
    int numberFishToKeep = 0;
    int numberFishToGetOut = 0;
    if (level <= 1) {
        numberFishToKeep = 1;
        numberFishToGetOut = 4;
    } else if (level <= 4) {
        numberFishToKeep = 2;
        numberFishToGetOut = platform::Random::Range(2, 4);
    } else {
        numberFishToKeep = platform::Random::Range(3, 5);
        numberFishToGetOut = platform::Random::Range(3, 7);
    }

    std::vector<glm::vec3> toKeep, toGetOut;
    GenerateFishPositions(numberFishToKeep, numberFishToGetOut, toKeep, toGetOut);
    for (glm::vec3 position : toKeep) {
        // On level 1 the fish to keep moves without a draw; later each one moves with a chance of
        // about 0.66.
        const bool moves = level <= 1 || platform::Random::Value() < 0.66f;
        CreateFish(moves, false, position);
    }
    for (glm::vec3 position : toGetOut)
        CreateFish(true, true, position);

    // Both counters are overwritten, not added to, so they describe the pool just built.
    GameData::totalFishToGetOut = static_cast<std::int32_t>(toGetOut.size());
    GameData::remainingFishToGetOut = GameData::totalFishToGetOut;
}

// All places come from one batch of draws, so the choice can compare them with each other. Without
// a pool there are no candidates and both lists end up empty.
void LevelCreator::GenerateFishPositions(int numberFishToKeep, int numberFishToGetOut,
                                         std::vector<glm::vec3>& fishToKeepPositions,
                                         std::vector<glm::vec3>& fishToGetOutPosition) {
    std::vector<glm::vec3> candidates;
    const int count = std::max(0, numberFishToKeep + numberFishToGetOut);
    for (int i = 0; i < count && currentLevelSegment; ++i)
        candidates.push_back(
            currentLevelSegment->GetRandomPointInsidePolygonFromFence(FISH_WALL_DISTANCE));
    ChooseFishPositions(std::move(candidates), numberFishToKeep, fishToKeepPositions,
                        fishToGetOutPosition);
}

void LevelCreator::ChooseFishPositions(std::vector<glm::vec3> candidates, int numberFishToKeep,
                                       std::vector<glm::vec3>& fishToKeepPositions,
                                       std::vector<glm::vec3>& fishToGetOutPosition) {
    fishToKeepPositions.clear();
    fishToGetOutPosition.clear();
    const auto sqrDistance = [](glm::vec3 a, glm::vec3 b) { return glm::dot(a - b, a - b); };

    // For candidates at x = 0, 2 and 10 the centroid is 4 and the squared distances are 16, 4 and
    // 36, so the one at 2 is kept.
    if (numberFishToKeep == 1 && !candidates.empty()) {
        glm::vec3 centroid{0.0f};
        for (glm::vec3 c : candidates)
            centroid += c;
        centroid /= static_cast<float>(candidates.size());
        std::size_t nearest = 0;
        for (std::size_t i = 1; i < candidates.size(); ++i)
            if (sqrDistance(candidates[i], centroid) < sqrDistance(candidates[nearest], centroid))
                nearest = i;
        fishToKeepPositions.push_back(candidates[nearest]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(nearest));
    } else if (numberFishToKeep > 1 && candidates.size() >= 2) {
        std::size_t bestI = 0, bestK = 1;
        // Starting below zero lets even two coinciding candidates, at distance 0, count as a pair.
        float best = -1.0f;
        for (std::size_t i = 0; i < candidates.size(); ++i)
            for (std::size_t k = 0; k < candidates.size(); ++k) {
                if (i == k)
                    continue;
                const float d = sqrDistance(candidates[i], candidates[k]);
                // For candidates at x = 0, 1, 5 and 9 the pair 0 and 9 wins with 81. If three are
                // to be kept, the third is drawn from 1 and 5, and the other is to get out.
                if (d > best) {
                    best = d;
                    bestI = i;
                    bestK = k;
                }
            }
        fishToKeepPositions.push_back(candidates[bestI]);
        fishToKeepPositions.push_back(candidates[bestK]);
        // Remove the later index first so that the earlier one still names its candidate.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(std::max(bestI, bestK)));
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(std::min(bestI, bestK)));
        while (static_cast<int>(fishToKeepPositions.size()) < numberFishToKeep &&
               !candidates.empty()) {
            const int pick = platform::Random::Range(0, static_cast<int>(candidates.size()));
            fishToKeepPositions.push_back(candidates[static_cast<std::size_t>(pick)]);
            candidates.erase(candidates.begin() + pick);
        }
    }
    // Whatever was not erased above is to get out; with no fish to keep, that is every candidate.
    fishToGetOutPosition = std::move(candidates);
}

Fish* LevelCreator::CreateFish(bool isMoving, bool isBuoy, glm::vec3 position) {
    if (!currentLevelSegment)
        return nullptr;
    // The test is for exactly zero, so level 1's place (0, 5, 0) is used as given. It has to come
    // before the depth offset, which would make every position non-zero.
    if (position == glm::vec3{0.0f})
        position = currentLevelSegment->GetRandomPointInsidePolygonFromFence(FISH_WALL_DISTANCE);

    const platform::Template* chosen = nullptr;
    if (RemoteConfigLoader::ABTestConfig.SaveNiceFishGameplayEnabled) {
        // Being a buoy takes precedence: isMoving then has no say in the template, though it still
        // sets shouldMove.
        chosen = isBuoy     ? &fishToGetOut_prefabs
                 : isMoving ? &fishToKeep_prefabs
                            : &fishToKeepStatic_prefabs;
    } else if (!isMoving) {
        // Skin 0 rests unless the shop's resting skins were bought; the draw is made only then,
        // so a player who owns none builds the same levels as ever.
        std::int32_t skin = 0;
        if (GameData::skinsStatic.size() > 1)
            skin = GameData::skinsStatic[static_cast<std::size_t>(
                platform::Random::Range(0, static_cast<int>(GameData::skinsStatic.size())))];
        if (skin < 0 || static_cast<std::size_t>(skin) >= fish_static_prefabs.size())
            skin = 0;
        chosen = fish_static_prefabs.empty() ? nullptr
                                             : &fish_static_prefabs[static_cast<std::size_t>(skin)];
    } else {
        std::int32_t skin = 0;
        if (!GameData::skins.empty())
            skin = GameData::skins[static_cast<std::size_t>(
                platform::Random::Range(0, static_cast<int>(GameData::skins.size())))];
        // A skin without its own template swims as skin 0 rather than not at all.
        if (skin < 0 || static_cast<std::size_t>(skin) >= fish_prefabs.size())
            skin = 0;
        chosen = fish_prefabs.empty() ? nullptr : &fish_prefabs[static_cast<std::size_t>(skin)];
    }
    if (!chosen || !*chosen)
        return nullptr;

    const float angle = platform::Random::Range(0.0f, 360.0f);
    // The depth is added only for the object, so (0, 5, 0) stands at (0, 5, -3). As a child of the
    // pool, the fish is tied to it until teleported.
    platform::GameObject* object = platform::Instantiate(
        *chosen, position + glm::vec3{0.0f, 0.0f, FISH_DEPTH},
        platform::Rotation::AngleAxis(angle, {0.0f, 0.0f, 1.0f}), currentLevelSegment->transform());
    Fish* fish = object ? object->GetComponent<Fish>() : nullptr;
    if (!fish)
        return nullptr;
    fish->isBuoy = isBuoy;
    fish->shouldMove = isMoving;
    // The number in the name comes from the shared generator too, so removing it would shift every
    // later draw of a seeded level.
    object->name = fmt::format("FISH {}", platform::Random::Range(0, 100));
    fish->levelSegment = currentLevelSegment.get();
    fishes.emplace_back(fish);
    return fish;
}

// Create must have set the new pool first, since the target is whichever pool is current at the
// call. Entries whose fish is gone are skipped.
void LevelCreator::TeleportFishes(const std::vector<platform::Ref<Fish>>& toTeleport) {
    for (const auto& fish : toTeleport)
        if (fish)
            fish->Teleport(currentLevelSegment.get());
}

}  // namespace game
