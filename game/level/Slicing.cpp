// One cut of the pool, in two steps.
//
// PlanCut computes what the cut does and changes nothing: the line is checked and its ends
// taken exactly onto their fences (CutGeometry::Resolve), the two candidate rings are built as
// corner lists, measured, and tested for fish, and the fish rules choose the side that stays
// (CutOutcome). ApplyCut then makes the scene follow: it splits the two fences, closes each ring
// with a new fence along the line, ends the level when the fish rules say so, drains the removed
// side, rebuilds the ground, releases the balls left outside, measures the pool and judges
// progress. The player bot asks the same question of CutOutcome::Compute, so its prediction is
// the game's answer.
//
// Why two steps: a cut that computed while it applied had to keep its intermediate rings in the
// scene (the ground collider held each candidate in turn for the fish tests, the segment's point
// lists held its corners, the placeholder's points were swapped to put the line in ring order),
// so nothing could ask "what would this cut do" without doing it. The outcome is a plain value;
// the scene is touched in one place, in the order the game has always used (which matters: the
// drained area, the fish and the ground draw from the shared random generator).
//
// The rings: ring A is the side that holds the head of the old ring, ring B the stretch between
// the two fences, each closed by a new fence along the line. A line that does not cut the water
// in two, or would leave a ring that pinches or a sliver without width, makes no cut. Ends a
// hair from a corner are taken onto it, so every new ring closes exactly and no piece of a split
// fence is left without length.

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

void DestroyAll(const FenceList& ring) {
    for (const auto& fence : ring)
        if (fence)
            fence->Destroy();
}

/// Ends the level for fish that must stay left on both sides: a bonus level is won, any other
/// lost.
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

std::vector<Fish*> LevelCreator::LiveFishes() const {
    std::vector<Fish*> live;
    live.reserve(fishes.size());
    for (const auto& fish : fishes)
        if (fish)
            live.push_back(fish.get());
    return live;
}

std::optional<CutOutcome> LevelCreator::PlanCut(const Fence& fence1, glm::vec3 point1,
                                                const Fence& fence2, glm::vec3 point2) const {
    constexpr std::size_t NONE = static_cast<std::size_t>(-1);
    std::vector<glm::vec2> corners;
    corners.reserve(fences.size());
    std::size_t index1 = NONE, index2 = NONE;
    for (const auto& fence : fences) {
        if (!fence)
            return std::nullopt;
        if (fence.get() == &fence1)
            index1 = corners.size();
        if (fence.get() == &fence2)
            index2 = corners.size();
        corners.emplace_back(fence->point1.x, fence->point1.y);
    }
    if (index1 == NONE || index2 == NONE)
        return std::nullopt;
    std::vector<CutFish> fish;
    for (const Fish* f : LiveFishes()) {
        const glm::vec3 at = f->transform()->position();
        fish.push_back({{at.x, at.y}, f->isBuoy});
    }
    return CutOutcome::Compute(corners, index1, {point1.x, point1.y}, index2, {point2.x, point2.y},
                               fish, RemoteConfigLoader::ABTestConfig.SaveNiceFishGameplayEnabled);
}

bool LevelCreator::Connect(Fence& fence1, Fence& fence2, Fence& fencePlaceholder) {
    if (!currentLevelSegment || !fence_prefab)
        return false;
    const std::optional<CutOutcome> cut =
        PlanCut(fence1, fencePlaceholder.point1, fence2, fencePlaceholder.point2);
    return cut && ApplyCut(*cut);
}

bool LevelCreator::ApplyCut(const CutOutcome& cut) {
    LevelSegment* segment = currentLevelSegment.get();
    const auto n1 = std::next(fences.begin(), static_cast<std::ptrdiff_t>(cut.fence1));
    const auto n2 = std::next(fences.begin(), static_cast<std::ptrdiff_t>(cut.fence2));
    Fence* fence1 = n1->get();
    Fence* fence2 = n2->get();
    if (GameData::level == 1)
        Tutorial::Hide();
    const glm::vec3 p1{cut.p1, 0.0f}, p2{cut.p2, 0.0f};

    const auto newFence = [&](glm::vec3 from, glm::vec3 to) -> Fence* {
        platform::GameObject* object = platform::Instantiate(fence_prefab, segment->transform());
        Fence* fence = object ? object->GetComponent<Fence>() : nullptr;
        if (fence)
            fence->SetPoints(from, to);
        else if (object)
            platform::Destroy(object);
        return fence;
    };
    Fence* e = newFence(p1, p2);
    Fence* f = newFence(p2, p1);
    if (!e || !f) {
        for (Fence* made : {e, f})
            if (made)
                made->Destroy();
        return false;
    }
    const auto insert = [&](bool wanted, FenceList::iterator at, glm::vec3 from, glm::vec3 to) {
        if (!wanted)
            return;
        if (Fence* piece = newFence(from, to))
            fences.insert(at, platform::Ref<Fence>(piece));
    };
    insert(cut.pieceBeforeP1, n1, fence1->point1, p1);
    insert(cut.pieceAfterP1, std::next(n1), p1, fence1->point2);
    insert(cut.pieceBeforeP2, n2, fence2->point1, p2);
    insert(cut.pieceAfterP2, std::next(n2), p2, fence2->point2);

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
    const FenceList& kept = cut.keepA ? ringA : ringB;
    const FenceList& removed = cut.keepA ? ringB : ringA;

    // The fish left outside the kept side, in `fishes` order.
    const std::vector<Fish*> fish = LiveFishes();
    const auto fishOutside = [&] {
        std::vector<Fish*> outside;
        for (std::size_t i = 0; i < fish.size(); ++i)
            if (!std::binary_search(cut.fishKept().begin(), cut.fishKept().end(), i))
                outside.push_back(fish[i]);
        return outside;
    };

    if (cut.endsLevel)
        EndLevelForFish();
    fence1->Destroy();
    fence2->Destroy();
    if (RemoteConfigLoader::ABTestConfig.SaveNiceFishGameplayEnabled) {
        fences = kept;
        SplashFishes(fishOutside());
        segment->SpawnWaterAt(removed);
        DestroyAll(removed);
    } else if (cut.endsLevel) {
        segment->SpawnWaterAt(removed);
        SplashFishes(fishOutside());
        fences = kept;
        DestroyAll(removed);
    } else {
        fences = kept;
        segment->SpawnWaterAt(removed);
        DestroyAll(removed);
        PlayCheerUps(cut.removedMeasure(), cut.keptMeasure());
    }

    segment->UpdateGround(fences);
    CheckIfBallsAreOutside();
    // Taken about the world origin, the measure of the kept side can come out above that of the
    // whole pool when the side holding the origin drains; the pool never grows, so neither does
    // its measure.
    const float measureBeforeCut =
        GameData::areaFilled > 0.0f ? GameData::areaFilled : cut.measureBefore;
    GameData::areaFilled = std::min(cut.keptMeasure(), measureBeforeCut);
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
    OnCut.Invoke(p1, p2);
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
