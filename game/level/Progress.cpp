// What a cut achieved. Under the classic rules a pool is done when the removed share of its
// starting area measure passes the level's difficulty, and the level is won when all its pools
// are done; under the save-fish rules the level is won when no fish to cut out is left.

#include <algorithm>
#include <functional>

#include "game/actors/Ball.h"
#include "game/actors/Fish.h"
#include "game/core/GameData.h"
#include "game/core/RemoteConfigLoader.h"
#include "game/core/TimeHolds.h"
#include "game/flow/GameManager.h"
#include "game/level/LevelCreator.h"
#include "game/level/LevelSegment.h"
#include "game/ui/GameCanvas.h"
#include "game/ui/ProgresBar.h"
#include "platform/base/Mathf.h"
#include "platform/base/Random.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/ObjectPool.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace game {
namespace {

constexpr float GAUGE_SECONDS = 0.2f;
/// The gauge is half full when the pool reaches its goal.
constexpr float GAUGE_AT_GOAL = 0.5f;
/// Shares of the two sides' area measures that the removed side needs for praise.
constexpr float GOOD_CUT = 0.3f;
constexpr float REALLY_GOOD_CUT = 0.5f;

/// Markers the marker test asks for ahead of the one it is at.
constexpr std::size_t MARKERS_AHEAD = 8;

/// Starts bringing a marker's transform and object towards the processor: a cut walks hundreds
/// of markers that the level made long ago, each on its own part of the heap. A hint only.
void AskAhead(const platform::Transform* marker) {
    if (!marker)
        return;
    const auto* bytes = reinterpret_cast<const char*>(marker);
    for (std::size_t at = 0; at < sizeof(platform::Transform); at += 64)
        __builtin_prefetch(bytes + at);
    __builtin_prefetch(marker->gameObject());
}

void AnimateGauge(platform::Image* gauge, float to) {
    if (!gauge)
        return;
    platform::Tween::To([gauge] { return gauge->fillAmount(); },
                        [gauge](float v) { gauge->SetFillAmount(v); }, to, GAUGE_SECONDS)
        .SetTarget(gauge);
}

}  // namespace

void LevelCreator::UpdateProgressionAndWinCondition() {
    const float removed =
        GameData::area > 0.0f ? 1.0f - GameData::areaFilled / GameData::area : 0.0f;
    GameData::diamondsInLevel = platform::Mathf::RoundToInt(removed * 100.0f);
    GameManager* manager = GameManager::Instance.get();

    if (RemoteConfigLoader::ABTestConfig.SaveNiceFishGameplayEnabled) {
        GameData::remainingFishToGetOut = static_cast<std::int32_t>(std::count_if(
            fishes.begin(), fishes.end(), [](const auto& fish) { return fish && fish->isBuoy; }));
        if (GameData::remainingFishToGetOut == 0 && manager)
            manager->Win();
        ProgresBar::UpdatePointer();
        return;
    }
    if (GameData::state != GameState::Playing)
        return;

    const float toGoal = GameData::difficulty > 0.0f
                             ? removed * GAUGE_AT_GOAL / GameData::difficulty
                             : GAUGE_AT_GOAL;
    AnimateGauge(gauge.get(), platform::Mathf::Clamp(toGoal, 0.0f, GAUGE_AT_GOAL));
    ProgresBar::UpdatePointer();
    if (removed <= GameData::difficulty)
        return;

    ++GameData::segmentsPassed;
    ProgresBar::UpdateSegments();
    if (GameData::segments == GameData::segmentsPassed) {
        if (manager)
            manager->Win();
        return;
    }
    if (platform::Image* image = gauge.get()) {
        platform::Tween::Kill(image);
        AnimateGauge(image, 0.0f);
    }
    if (manager)
        manager->MoveToAnotherSegment();
}

void LevelCreator::CheckIfBallsAreOutside() {
    if (!currentLevelSegment || !currentLevelSegment->groundCollider2D)
        return;
    const platform::PolygonCollider2D& water = *currentLevelSegment->groundCollider2D;
    const auto outside = [&water](glm::vec3 p) { return !water.OverlapPoint({p.x, p.y}); };

    for (const auto& entry : balls)
        if (Ball* ball = entry.get(); ball && outside(ball->transform()->position()))
            ball->OutOfBorder();

    // A marker left outside becomes an ordinary ball from the pool, released at once. Markers
    // are taken from the last to the first; the list is closed up once at the end.
    const platform::Template* ordinary = ball_prefabs.empty() ? nullptr : &ball_prefabs.front();
    platform::Transform* pool = currentLevelSegment->transform();
    std::vector<bool> freed(placeholders.size(), false);
    // Reset and readied for release before it wakes, taken straight under the pool as the
    // marker was: its body is then made at rest and switched on, where the ball is let go,
    // instead of being made as it last fell, stopped, and switched on a moment later. The
    // rotation is given normalised, as the scene's root would have kept it, so that the ball
    // lands exactly where a stop at the root on the way would have put it.
    Ball* freedBall = nullptr;
    const std::function<void(platform::GameObject&)> prepare =
        [&freedBall](platform::GameObject& ball) {
            freedBall = ball.GetComponent<Ball>();
            if (!freedBall)
                return;
            freedBall->Reset();
            freedBall->PrepareOutOfBorder();
        };
    for (std::size_t i = placeholders.size(); i-- > 0;) {
        if (i >= MARKERS_AHEAD)
            AskAhead(placeholders[i - MARKERS_AHEAD].get());
        platform::Transform* marker = placeholders[i].get();
        if (!marker)
            continue;
        const glm::vec3 at = marker->position();
        if (!outside(at))
            continue;
        const float degrees = platform::Random::Value() * 360.0f;
        freedBall = nullptr;
        platform::GameObject* made =
            ordinary && *ordinary
                ? platform::ObjectPool::Spawn(
                      *ordinary, at + glm::vec3{0.0f, 0.0f, 0.1f},
                      glm::normalize(platform::Rotation::AngleAxis(degrees, {0.0f, 0.0f, 1.0f})),
                      pool, prepare)
                : nullptr;
        if (Ball* ball = made ? freedBall : nullptr)
            ball->OutOfBorder();
        freed[i] = true;
        platform::Destroy(marker->gameObject());
    }
    std::size_t next = 0;
    for (std::size_t i = 0; i < placeholders.size(); ++i)
        if (!freed[i] && placeholders[i])
            placeholders[next++] = std::move(placeholders[i]);
    placeholders.resize(next);
}

void LevelCreator::PlayCheerUps(float areaDestroyed, float areaKept) {
    // Every draw is made with or without a HUD, so a level plays out the same either way.
    GameCanvas* canvas = GameCanvas::Instance.get();
    platform::RectTransform* base = canvas ? canvas->cheerUpBase.get() : nullptr;
    const platform::Rect area = base ? base->rect() : platform::Rect{};
    const float rx = platform::Random::Range(-area.width / 2.0f, area.width / 2.0f);
    const float ry = platform::Random::Range(-area.height / 2.0f, area.height / 2.0f);

    const float total = areaDestroyed + areaKept;
    const float ratio = total > 0.0f ? areaDestroyed / total : 0.0f;
    const std::vector<platform::Template>* pick = nullptr;
    if (ratio >= REALLY_GOOD_CUT && !reallyGood_prefabs.empty())
        pick = &reallyGood_prefabs;
    else if (ratio >= GOOD_CUT && !good_prefabs.empty())
        pick = &good_prefabs;
    if (!pick)
        return;
    const platform::Template& chosen =
        (*pick)[platform::Random::Range(0, static_cast<int>(pick->size()))];
    if (!base)
        return;
    if (platform::GameObject* word = platform::Instantiate(chosen, base))
        word->transform()->SetLocalPosition({rx, ry, 0.0f});
}

void LevelCreator::AfterInterstitial() {
    TimeHolds::Release(TimeHold::SliceAdvert);
}

}  // namespace game
