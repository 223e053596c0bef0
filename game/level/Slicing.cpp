// One cut of the pool. The line between the two border points splits its two fences into four
// pieces; ring A is the side that holds the head of the old ring, ring B the stretch between the
// two fences, each closed by a new fence along the line. Only the fish decide which side stays:
// the larger side stays when they cannot, and fish on both sides end the level.
//
// The line is checked first (CutGeometry::Resolve): a line that does not cut the water in two,
// or would leave a ring that pinches or a sliver without width, makes no cut. Its ends are
// taken onto their fences exactly, and onto a corner when they lie a hair from one, so every
// new ring closes exactly and no piece of a split fence is left without length.

#include <algorithm>
#include <optional>

#include <glm/geometric.hpp>

#include "game/actors/Fish.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/RemoteConfigLoader.h"
#include "game/core/TimeHolds.h"
#include "game/flow/GameManager.h"
#include "game/input/Tutorial.h"
#include "game/level/CutGeometry.h"
#include "game/level/LevelCreator.h"
#include "game/level/LevelSegment.h"
#include "platform/base/Random.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/PublisherSdk.h"
#include "platform/time/Time.h"

namespace game {
namespace {

/// Cuts of a level after which each further cut may show an advert, from this level on.
constexpr int ADVERT_SLICES = 3;
constexpr int ADVERT_FIRST_LEVEL = 3;
/// Seconds before a fish cut out of the pool turns into balls.
constexpr float SAVED_FISH_BALL_DELAY = 2.0f;
/// Chances of a second and a third ball from a saved fish.
constexpr float SECOND_BALL_CHANCE = 0.5f;
constexpr float THIRD_BALL_CHANCE = 0.2f;

bool SamePoint(glm::vec3 a, glm::vec3 b) {
    return glm::distance(a, b) < Fence::SAME_POINT_DISTANCE;
}

void DestroyAll(const FenceList& ring) {
    for (const auto& fence : ring)
        if (fence)
            fence->Destroy();
}

/// Ends the level for fish left on both sides (or a fish to keep on neither): a bonus level is
/// won, any other lost.
void EndLevelForFish() {
    GameManager* manager = GameManager::Instance.get();
    if (!manager)
        return;
    if (GameData::isBonusLevel)
        manager->Win();
    else
        manager->Lose(GameState::LoseFishOutOfBorder);
}

}  // namespace

bool LevelCreator::Connect(Fence& fence1In, Fence& fence2In, Fence& fencePlaceholder) {
    LevelSegment* segment = currentLevelSegment.get();
    if (!segment || !fence_prefab)
        return false;
    std::optional<CutEnds> ends = CutGeometry::Resolve(
        fences, &fence1In, &fence2In, fencePlaceholder.point1, fencePlaceholder.point2);
    if (!ends)
        return false;

    // The outcome must not depend on the direction in which the line was drawn.
    Fence* fence1 = &fence1In;
    Fence* fence2 = &fence2In;
    for (const auto& fence : fences) {
        if (fence == fence1)
            break;
        if (fence == fence2) {
            std::swap(fence1, fence2);
            std::swap(ends->p1, ends->p2);
            fencePlaceholder.SetPoints(fencePlaceholder.point2, fencePlaceholder.point1);
            break;
        }
    }
    if (GameData::level == 1)
        Tutorial::Hide();
    const glm::vec3 p1 = ends->p1, p2 = ends->p2;
    const float measureBefore = segment->CalculateArea(fences);

    const auto newFence = [&](glm::vec3 from, glm::vec3 to) -> Fence* {
        platform::GameObject* object = platform::Instantiate(fence_prefab, segment->transform());
        Fence* fence = object ? object->GetComponent<Fence>() : nullptr;
        if (fence)
            fence->SetPoints(from, to);
        else if (object)
            platform::Destroy(object);
        return fence;
    };
    // A piece from an end that lies on a corner would have no length: it is left out.
    const auto piece = [&](glm::vec3 from, glm::vec3 to) {
        return SamePoint(from, to) ? nullptr : newFence(from, to);
    };
    Fence* e = newFence(p1, p2);
    Fence* f = newFence(p2, p1);
    if (!e || !f) {
        for (Fence* made : {e, f})
            if (made)
                made->Destroy();
        return false;
    }

    const auto n1 = std::find(fences.begin(), fences.end(), fence1);
    const auto n2 = std::find(fences.begin(), fences.end(), fence2);
    if (Fence* a = piece(fence1->point1, p1))
        fences.insert(n1, platform::Ref<Fence>(a));
    if (Fence* b = piece(p1, fence1->point2))
        fences.insert(std::next(n1), platform::Ref<Fence>(b));
    if (Fence* c = piece(fence2->point1, p2))
        fences.insert(n2, platform::Ref<Fence>(c));
    if (Fence* d = piece(p2, fence2->point2))
        fences.insert(std::next(n2), platform::Ref<Fence>(d));

    FenceList ringA, ringB;
    for (auto it = fences.begin(); it != fences.end(); ++it) {
        if (*it == fence1) {
            ringA.emplace_back(e);
            it = n2;
            continue;
        }
        ringA.push_back(*it);
    }
    for (auto it = std::next(n1); *it != fence2; ++it)
        ringB.push_back(*it);
    ringB.emplace_back(f);

    const bool saveFish = RemoteConfigLoader::ABTestConfig.SaveNiceFishGameplayEnabled;
    const float areaA = segment->CalculateArea(ringA);
    const float areaB = segment->CalculateArea(ringB);
    bool keepA = false;
    bool fishOnBothSides = false;
    if (!saveFish) {
        const bool hasA = HasObstacle(ringA);
        const bool hasB = HasObstacle(ringB);
        if (hasA != hasB) {
            keepA = hasA;
        } else {
            // No fish on either side happens once a revive has dropped the fish that were out:
            // the larger side stays and play goes on.
            fishOnBothSides = hasA;
            if (fishOnBothSides)
                EndLevelForFish();
            keepA = areaA > areaB;
        }
    } else {
        const bool fA = HasObstacle(ringA);
        const bool fB = HasObstacle(ringB);
        if (fA != fB) {
            keepA = fA;
        } else {
            // Neither side holding a fish to keep only happens once a revive has dropped the
            // fish to keep that was out: the larger side stays and play goes on.
            if (fA)
                EndLevelForFish();
            keepA = !(areaB > areaA);
        }
    }
    const FenceList& kept = keepA ? ringA : ringB;
    const FenceList& removed = keepA ? ringB : ringA;

    fence1->Destroy();
    fence2->Destroy();
    if (saveFish) {
        fences = kept;
        SplashFishes(fences);
        segment->SpawnWaterAt(removed);
        DestroyAll(removed);
    } else if (fishOnBothSides) {
        segment->SpawnWaterAt(removed);
        SplashFishes(kept);
        fences = kept;
        DestroyAll(removed);
    } else {
        fences = kept;
        segment->SpawnWaterAt(removed);
        DestroyAll(removed);
        PlayCheerUps(keepA ? areaB : areaA, keepA ? areaA : areaB);
    }

    segment->UpdateGround(fences);
    CheckIfBallsAreOutside();
    // Taken about the world origin, the measure of the kept side can come out above that of the
    // whole pool when the side holding the origin drains; the pool never grows, so neither does
    // its measure.
    const float measureBeforeCut =
        GameData::areaFilled > 0.0f ? GameData::areaFilled : measureBefore;
    GameData::areaFilled = std::min(segment->CalculateArea(fences), measureBeforeCut);
    if (GameData::isMoveBased)
        if (GameManager* manager = GameManager::Instance.get())
            manager->DecreaseMoves();
    UpdateProgressionAndWinCondition();

    if (GameData::state == GameState::Playing &&
        RemoteConfigLoader::ABTestConfig.FSTriggerOnSliceEnabled) {
        ++GameData::slices;
        if (GameData::level >= ADVERT_FIRST_LEVEL && GameData::slices >= ADVERT_SLICES) {
            TimeHolds::Take(TimeHold::SliceAdvert);
            platform::Ref<LevelCreator> self(this);
            platform::PublisherSdk::Instance().ShowInterstitial([self] {
                if (self)
                    self->AfterInterstitial();
                else
                    TimeHolds::Release(TimeHold::SliceAdvert);
            });
        }
    }
    if (SoundManager* sound = SoundManager::Instance())
        SoundManager::PlayOneShot(sound->slice);
    return true;
}

std::vector<Fish*> LevelCreator::GetObstacles(const FenceList& linkedList) {
    std::vector<Fish*> inside;
    LevelSegment* segment = currentLevelSegment.get();
    if (!segment)
        return inside;
    segment->UpdateGoundCollider(linkedList);
    const platform::PolygonCollider2D* collider = segment->groundCollider2D.get();
    if (!collider)
        return inside;
    for (const auto& ref : fishes) {
        Fish* fish = ref.get();
        if (!fish)
            continue;
        const glm::vec3 at = fish->transform()->position();
        if (collider->OverlapPoint({at.x, at.y}))
            inside.push_back(fish);
    }
    return inside;
}

bool LevelCreator::HasObstacle(const FenceList& linkedList) {
    const std::vector<Fish*> inside = GetObstacles(linkedList);
    if (!RemoteConfigLoader::ABTestConfig.SaveNiceFishGameplayEnabled)
        return !inside.empty();
    return std::any_of(inside.begin(), inside.end(),
                       [](const Fish* fish) { return !fish->isBuoy; });
}

void LevelCreator::SplashFishes(const FenceList& linkedList) {
    std::vector<Fish*> outside;
    LevelSegment* segment = currentLevelSegment.get();
    if (!segment)
        return;
    segment->UpdateGoundCollider(linkedList);
    const platform::PolygonCollider2D* collider = segment->groundCollider2D.get();
    for (const auto& ref : fishes) {
        Fish* fish = ref.get();
        if (!fish)
            continue;
        const glm::vec3 at = fish->transform()->position();
        if (!collider || !collider->OverlapPoint({at.x, at.y}))
            outside.push_back(fish);
    }
    SplashFishes(outside);
}

void LevelCreator::SplashFishes(const std::vector<Fish*>& fishList) {
    for (Fish* fish : fishList)
        fish->Splash();
    if (!RemoteConfigLoader::ABTestConfig.SaveNiceFishGameplayEnabled)
        return;

    // The last template is never drawn: the range stops one short of the list's end.
    const auto randomBall = [this] {
        const int last = static_cast<int>(ballSpawnedOnSavedFish_prefabs.size()) - 1;
        return ballSpawnedOnSavedFish_prefabs[platform::Random::Range(0, last)];
    };
    for (Fish* fish : fishList) {
        std::erase_if(fishes, [fish](const platform::Ref<Fish>& f) { return f == fish; });
        std::vector<platform::Template> balls;
        if (!ballSpawnedOnSavedFish_prefabs.empty()) {
            balls.push_back(randomBall());
            if (platform::Random::Value() <= SECOND_BALL_CHANCE)
                balls.push_back(randomBall());
            if (platform::Random::Value() <= THIRD_BALL_CHANCE)
                balls.push_back(randomBall());
        }
        StartCoroutine(fish->SpawnMultiplierAndDestroy(std::move(balls), SAVED_FISH_BALL_DELAY));
    }
}

}  // namespace game
