// One cut of a generated pool with N ball markers (200, 800, 3,200) and 5 fish: the split, both
// candidate rings, the fish tests, the drain, the ground rebuild, the marker test, and the freed
// markers turned into balls from the game's own templates and pool, as in play. The scene holds
// what the game's holds around the pool: the persistent Main object (with the quality manager),
// the game manager and the cup that released balls move under.
//   BM_Cut/markers/0   the cut call alone
//   BM_Cut/markers/1   the cut and the frame it ends in (one physics step with the freed balls)
//   BM_MarkerTest      the marker test alone: N point tests against the pool's outline
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "bench/BenchSupport.h"
#include "game/actors/Ball.h"
#include "game/actors/Cup.h"
#include "game/actors/Fish.h"
#include "game/core/GameData.h"
#include "game/flow/GameManager.h"
#include "game/level/LevelCreator.h"
#include "game/level/LevelSegment.h"
#include "game/level/PolygonGenerator.h"
#include "game/scenes/BallTemplates.h"
#include "game/scenes/CoreTemplates.h"
#include "game/scenes/LevelTemplates.h"
#include "game/scenes/StartUp.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/services/FakePublisherSdk.h"
#include "platform/services/Haptics.h"
#include "platform/services/ObjectPool.h"
#include "platform/services/PublisherSdk.h"

namespace {

constexpr int FISH = 5;

struct Pool {
    game::Fence* fence1 = nullptr;
    game::Fence* fence2 = nullptr;
};

/// A fresh generated pool with its markers, and fish on the side of the chord that stays.
Pool Build(game::LevelCreator& creator, game::Fence& placeholder, int seed, int markers) {
    platform::Random::InitState(seed);
    platform::GameObject* object =
        platform::Instantiate(creator.levelSegment_prefab, creator.transform());
    creator.currentLevelSegment = object->GetComponent<game::LevelSegment>();
    creator.fences.clear();
    creator.placeholders.clear();
    creator.fishes.clear();
    creator.CreateFence(game::PolygonGenerator::Generate(10, 1, false));
    game::LevelSegment& segment = *creator.currentLevelSegment;
    segment.UpdateGround(creator.fences);
    game::GameData::area = segment.CalculateArea(creator.fences);
    game::GameData::areaFilled = 0.0f;

    // A chord between the middles of two fences about half the ring apart.
    const std::size_t n = creator.fences.size();
    Pool pool;
    for (std::size_t k = n / 2; k < n && !pool.fence1; ++k) {
        game::Fence* a = creator.fences.front().get();
        game::Fence* b = std::next(creator.fences.begin(), static_cast<long>(k))->get();
        const glm::vec3 p1 = (a->point1 + a->point2) * 0.5f;
        const glm::vec3 p2 = (b->point1 + b->point2) * 0.5f;
        if (creator.PlanCut(*a, p1, *b, p2)) {
            pool = {a, b};
            placeholder.SetPoints(p1, p2);
        }
    }
    // The markers as the level builder places them, and the pooled balls they may become.
    for (int i = 0; i < markers; ++i) {
        platform::GameObject* marker =
            platform::Instantiate(creator.placeholder_prefab, segment.GetRandomPointInsidePolygon(),
                                  glm::quat{1, 0, 0, 0}, segment.transform());
        creator.placeholders.emplace_back(marker->transform());
    }
    platform::ObjectPool::Register(creator.ball_prefabs.front(), markers);
    const glm::vec3 p1 = placeholder.point1, p2 = placeholder.point2;
    while (static_cast<int>(creator.fishes.size()) < FISH) {
        const glm::vec3 at = segment.GetRandomPointInsidePolygon();
        const glm::vec3 d = p2 - p1, r = at - p1;
        if (d.x * r.y - d.y * r.x > 0.5f)
            creator.CreateFish(false, false, at);
    }
    return pool;
}

platform::Template FishTemplate() {
    return {"Fish", [](platform::Transform* parent) {
                auto* go = platform::GameObject::Create("Fish", parent);
                go->AddComponent<game::Fish>();
                return go;
            }};
}

/// The game's start-up (Main and its quality manager), a game manager with its cup as the game
/// scene has them, and a level creator with the real pool and fence templates, and the drawn
/// line's placeholder.
std::pair<game::LevelCreator*, game::Fence*> MakeBuilder() {
    bench::QuietServices();
    game::RegisterLevelTemplates();
    game::RegisterBallTemplates();
    game::StartUp();
    auto* manager = platform::GameObject::Create("GameManager")->AddComponent<game::GameManager>();
    manager->cup = game::PlaceCup();
    auto* creator =
        platform::GameObject::Create("LevelCreator")->AddComponent<game::LevelCreator>();
    creator->levelSegment_prefab = platform::Resources::Load(game::LEVEL_SEGMENT_TEMPLATE);
    creator->fence_prefab = platform::Resources::Load(game::FENCE_TEMPLATE);
    creator->fish_static_prefabs.push_back(FishTemplate());
    creator->ball_prefabs = game::LevelBallTemplates();
    creator->placeholder_prefab = platform::Resources::Load(game::BALL_MARKER_TEMPLATE);
    return {creator, platform::GameObject::Create("Placeholder")->AddComponent<game::Fence>()};
}

/// The balls a cut released, under the cup: back to the pool, as the cup would take them.
void DiscardReleasedBalls() {
    game::GameManager* manager = game::GameManager::Instance.get();
    if (!manager || !manager->cup)
        return;
    const std::vector<platform::Transform*> children = manager->cup->transform()->children();
    for (platform::Transform* child : children)
        if (auto* ball = child->gameObject()->GetComponent<game::Ball>())
            ball->Discard();
}

void BM_Cut(benchmark::State& state) {
    const int markers = static_cast<int>(state.range(0));
    const bool withFrame = state.range(1) != 0;
    platform::Log::SetStderrEnabled(false);
    platform::ObjectPool::ResetForTests();
    const bench::ScratchDataDir dataDir("drainfall_slicing_bench");
    platform::Engine engine;
    auto [creator, placeholder] = MakeBuilder();
    engine.Step(1.0f / 60.0f);  // Start: the game manager starts its (empty) level
    game::GameData::state = game::GameState::Playing;
    game::GameData::difficulty = 2.0f;
    game::GameData::segments = 1;

    int seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        Pool pool;
        while (!pool.fence1)
            pool = Build(*creator, *placeholder, ++seed, markers);
        engine.Step(0.0f);
        state.ResumeTiming();
        const bool cut = creator->Connect(*pool.fence1, *pool.fence2, *placeholder);
        if (withFrame)
            engine.Step(0.02f);
        state.PauseTiming();
        if (!cut || game::GameData::state != game::GameState::Playing)
            state.SkipWithError("the cut did not keep the fish side");
        for (const auto& fish : creator->fishes)
            platform::Destroy(fish->gameObject());
        platform::Destroy(creator->currentLevelSegment->gameObject());
        DiscardReleasedBalls();
        engine.Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Cut)
    ->ArgNames({"markers", "frame"})
    ->ArgsProduct({{200, 800, 3200}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(50)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

/// The marker test of a cut alone: N point tests against the pool's outline.
void BM_MarkerTest(benchmark::State& state) {
    platform::ObjectPool::ResetForTests();
    const bench::ScratchDataDir dataDir("drainfall_slicing_bench");
    platform::Engine engine;
    auto [creator, placeholder] = MakeBuilder();
    Build(*creator, *placeholder, 7, static_cast<int>(state.range(0)));
    const platform::PolygonCollider2D& ground = *creator->currentLevelSegment->groundCollider2D;
    for (auto _ : state) {
        int outside = 0;
        for (const auto& marker : creator->placeholders) {
            const glm::vec3 p = marker->position();
            outside += ground.OverlapPoint({p.x, p.y}) ? 0 : 1;
        }
        benchmark::DoNotOptimize(outside);
    }
}
BENCHMARK(BM_MarkerTest)
    ->ArgName("markers")
    ->Arg(200)
    ->Arg(800)
    ->Arg(3200)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
