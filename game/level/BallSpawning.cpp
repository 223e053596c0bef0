// Filling a new pool with balls. Most balls start as light markers: an ordinary ball is made
// (from the object pool) only when a cut leaves its marker outside the water, so a fresh pool
// holds live balls of the special kinds only. The counts follow the true area of the pool's
// ground: one marker per unit of area and one multiplier per 80 units.
//
// Special balls keep away from static fish and from the fences. A pool crowded with fish may
// have no such place at all, so the draws are bounded: after MAX_SPECIAL_DRAWS the ball goes to
// the best place drawn (clear of the fences if any was, then the farthest from a static fish)
// and a log line says so, instead of the level stalling on endless draws.

#include <algorithm>
#include <array>
#include <limits>

#include <glm/geometric.hpp>

#include "game/actors/Ball.h"
#include "game/actors/Fish.h"
#include "game/core/GameData.h"
#include "game/core/RemoteConfigLoader.h"
#include "game/level/LevelCreator.h"
#include "game/level/LevelSegment.h"
#include "game/level/MeshExtensions.h"
#include "game/meta/KeyCollectable.h"
#include "platform/base/Log.h"
#include "platform/base/Mathf.h"
#include "platform/base/Random.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/ObjectPool.h"

namespace game {
namespace {

constexpr std::size_t ORDINARY_BALL = 0;
constexpr std::size_t MULTIPLIER_BALL = 1;
constexpr std::size_t BIG_MULTIPLIER_BALL = 2;
constexpr std::size_t MYSTERY_BALL = 5;
/// Ground area per multiplier ball.
constexpr float AREA_PER_MULTIPLIER = 80.0f;
constexpr int BONUS_EXTRA_MULTIPLIERS = 3;
constexpr int BONUS_BIG_MULTIPLIERS = 3;
constexpr float GEM_CHANCE = 0.2f;
constexpr float MYSTERY_CHANCE = 0.75f;
/// Markers float a little in front of the pool plane.
constexpr float MARKER_Z = -0.1f;
/// A special ball keeps this far (x, y) from static fish, and a sphere of this radius around
/// it touches no fence.
constexpr float STATIC_FISH_DISTANCE = 2.5f;
constexpr float FENCE_CLEARANCE = 1.0f;
constexpr std::uint32_t FENCE_MASK = platform::LayerMask::Of(8);
constexpr int MAX_SPECIAL_DRAWS = 64;

const platform::Template* At(const std::vector<platform::Template>& list, std::size_t i) {
    return i < list.size() && list[i] ? &list[i] : nullptr;
}

glm::quat TurnAboutZ(float degrees) {
    return platform::Rotation::AngleAxis(degrees, glm::vec3{0.0f, 0.0f, 1.0f});
}

bool TouchesFence(glm::vec3 point) {
    std::array<platform::Collider2D*, 1> hit{};
    if (platform::Physics2D::OverlapCircleNonAlloc({point.x, point.y}, FENCE_CLEARANCE, hit,
                                                   FENCE_MASK) > 0)
        return true;
    return platform::Physics::CheckSphere(point, FENCE_CLEARANCE, FENCE_MASK);
}

}  // namespace

Ball* LevelCreator::CreateBall(const platform::Template& ballTemplate, glm::vec3 point) {
    const float degrees = platform::Random::Value() * 360.0f;
    platform::GameObject* made = platform::Instantiate(ballTemplate, point, TurnAboutZ(degrees),
                                                       currentLevelSegment->transform());
    return made ? made->GetComponent<Ball>() : nullptr;
}

Ball* LevelCreator::PlaceSpecialBall(const platform::Template& ballTemplate) {
    // The nearest static fish (x, y) to a point; far away when there is none.
    const auto fishDistance = [this](glm::vec3 p) {
        float nearest = std::numeric_limits<float>::max();
        for (const auto& fish : fishes)
            if (fish && !fish->shouldMove) {
                const glm::vec3 f = fish->transform()->position();
                nearest = std::min(nearest, glm::length(glm::vec2{p.x - f.x, p.y - f.y}));
            }
        return nearest;
    };

    glm::vec3 best{0.0f};
    bool bestClearOfFences = false;
    float bestFishDistance = -1.0f;
    bool accepted = false;
    for (int draw = 0; draw < MAX_SPECIAL_DRAWS; ++draw) {
        const glm::vec3 p = currentLevelSegment->GetRandomPointInsidePolygon();
        const float d = fishDistance(p);
        const bool clear = !TouchesFence(p);
        if (d >= STATIC_FISH_DISTANCE && clear) {
            best = p;
            accepted = true;
            break;
        }
        if ((clear && !bestClearOfFences) || (clear == bestClearOfFences && d > bestFishDistance)) {
            best = p;
            bestClearOfFences = clear;
            bestFishDistance = d;
        }
    }
    if (!accepted)
        platform::Log::WarningF(
            "No free place for a special ball in {} draws; placed at ({:.2f}, {:.2f}), {:.2f} "
            "from the nearest static fish{}",
            MAX_SPECIAL_DRAWS, best.x, best.y, bestFishDistance,
            bestClearOfFences ? "" : ", against a fence");
    return CreateBall(ballTemplate, best);
}

void LevelCreator::SpawnBalls() {
    if (!currentLevelSegment)
        return;
    const ABTestConfig& config = RemoteConfigLoader::ABTestConfig;
    const float area = MeshExtensions::GetArea(currentLevelSegment->meshFilter.get());
    const int rounded = platform::Mathf::RoundToInt(area);

    int multipliers = platform::Mathf::RoundToInt(area / AREA_PER_MULTIPLIER) -
                      (config.MysteryMultipliersEnabled ? 1 : 0);
    int bigMultipliers = 1;
    int markers = GameData::lowQuality ? rounded / 2 : rounded;
    if (config.BonusLevelEnabled && GameData::level % 5 == 0) {
        markers = rounded / 2;
        multipliers += BONUS_EXTRA_MULTIPLIERS;
        bigMultipliers = BONUS_BIG_MULTIPLIERS;
    }
    if (config.SaveNiceFishGameplayEnabled) {
        multipliers = 0;
        bigMultipliers = 0;
    }
    GameData::balls += markers + std::max(0, multipliers);

    bool keyDue = config.ChestRoomEnabled && GameData::level >= 3 && GameData::level % 2 == 0 &&
                  GameData::segmentsPassed == 0;

    platform::Transform* pool = currentLevelSegment->transform();
    for (int i = 0; i < markers; ++i) {
        const glm::vec3 p = currentLevelSegment->GetRandomPointInsidePolygon();
        if (GameData::isBonusLevel && platform::Random::Value() < GEM_CHANCE) {
            if (Ball* gem = CreateBall(ballGem_prefab, p)) {
                gem->ShowAsGem();
                balls.emplace_back(gem);
            }
        } else if (keyDue) {
            keyDue = false;
            const platform::Template* ordinary = At(ball_prefabs, ORDINARY_BALL);
            Ball* ball = ordinary ? CreateBall(*ordinary, p) : nullptr;
            if (!ball)
                continue;
            balls.emplace_back(ball);
            ball->gameObject()->SetActive(true);
            platform::GameObject* key = platform::Instantiate(key_prefab);
            if (auto* collectable = key ? key->GetComponent<KeyCollectable>() : nullptr)
                ball->ShowAsKey(collectable);
        } else {
            platform::Random::Value();  // the marker's turn: drawn, then not used
            if (!placeholder_prefab)
                continue;
            platform::GameObject* marker =
                platform::Instantiate(placeholder_prefab, p + glm::vec3{0.0f, 0.0f, MARKER_Z},
                                      glm::quat{1, 0, 0, 0}, pool);
            if (marker)
                placeholders.emplace_back(marker->transform());
        }
    }
    // Every marker may become an ordinary ball in one cut: have them ready in the pool.
    if (const platform::Template* ordinary = At(ball_prefabs, ORDINARY_BALL))
        platform::ObjectPool::Register(*ordinary, static_cast<int>(placeholders.size()));

    const auto placeSpecial = [this](std::size_t index, int times) {
        const platform::Template* t = At(ball_prefabs, index);
        for (int i = 0; t && i < times; ++i)
            if (Ball* ball = PlaceSpecialBall(*t)) {
                balls.emplace_back(ball);
                ballsSpecial.emplace_back(ball);
            }
    };
    placeSpecial(MULTIPLIER_BALL, multipliers);
    if (!config.SaveNiceFishGameplayEnabled)
        placeSpecial(BIG_MULTIPLIER_BALL, bigMultipliers);
    if (config.MysteryMultipliersEnabled && platform::Random::Value() < MYSTERY_CHANCE)
        placeSpecial(MYSTERY_BALL, 1);
}

void LevelCreator::SpawnxBallsRV() {
    const platform::Template* t = At(ball_prefabs, MULTIPLIER_BALL);
    if (!t || !currentLevelSegment)
        return;
    for (int i = 0; i < GameData::addxBalls; ++i)
        if (Ball* ball = PlaceSpecialBall(*t)) {
            balls.emplace_back(ball);
            ballsSpecial.emplace_back(ball);
            ballsAdded.emplace_back(ball);
            ball->Show();
        }
}

void LevelCreator::RemoveBallsRV() {
    for (const auto& added : ballsAdded) {
        Ball* ball = added.get();
        if (!ball)
            continue;
        std::erase_if(balls, [ball](const auto& b) { return b.get() == ball; });
        std::erase_if(ballsSpecial, [ball](const auto& b) { return b.get() == ball; });
        platform::Destroy(ball->gameObject());
    }
    ballsAdded.clear();
}

}  // namespace game
