// The cost of a stream of balls pouring in its lanes: a pool of ground area N (200, 800, 3,200:
// that many markers) filled by the level builder with the real templates, under the real cup with
// its slides, at the game's own solver iterations.
//   BM_FreeMarkers    the frame in which a cut frees all N markers as pooled balls (spawn,
//                     re-parent, release, marker destroyed) and the physics step that follows.
//   BM_FallingFrame   the engine frames (one 0.02 s physics step, contacts, the cup's scoring,
//                     tweens) from that release frame until every ball is in the cup: the time
//                     is the median, with the 90th percentile (p90_ms, release frame included)
//                     and the release frame (release_ms) beside it; /1: the physics step alone
//                     (with its contact callbacks and the scoring they trigger).
//   BM_BareFall       the bare Box2D steps of the same bodies, fixtures and lanes, balls removed
//                     as they reach the cup, for comparison in the same run (median and p90).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "game/actors/Ball.h"
#include "game/actors/Cup.h"
#include "game/core/EngineOptions.h"
#include "game/core/GameData.h"
#include "game/flow/GameManager.h"
#include "game/level/LevelCreator.h"
#include "game/level/LevelSegment.h"
#include "game/scenes/BallTemplates.h"
#include "game/scenes/CoreTemplates.h"
#include "game/scenes/LevelTemplates.h"
#include "platform/base/Mathf.h"
#include "platform/base/Random.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"
#include "platform/services/ObjectPool.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float DT = 0.02f;
constexpr int MAX_FRAMES = 1200;
// The solver iterations the game's start-up sets.
constexpr int VELOCITY_ITERATIONS = 5;
constexpr int POSITION_ITERATIONS = 3;

/// The value below which a fraction q of the samples lie.
double Quantile(std::vector<double> v, double q) {
    if (v.empty())
        return 0.0;
    const auto at = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(at), v.end());
    return v[at];
}

/// Per-iteration figures, averaged over the iterations into the benchmark's counters.
struct Figures {
    double p90 = 0.0, frames = 0.0, release = 0.0, inCup = 0.0;

    void Add(benchmark::State& state, const std::vector<double>& steps) {
        state.SetIterationTime(Quantile(steps, 0.5));
        p90 += Quantile(steps, 0.9);
        frames += static_cast<double>(steps.size());
        release += steps.front();
    }
    void Report(benchmark::State& state, bool withRelease) const {
        const auto avg = benchmark::Counter::kAvgIterations;
        state.counters["p90_ms"] = benchmark::Counter(p90 * 1e3, avg);
        state.counters["frames"] = benchmark::Counter(frames, avg);
        if (withRelease) {
            state.counters["release_ms"] = benchmark::Counter(release * 1e3, avg);
            state.counters["inCup"] = benchmark::Counter(inCup, avg);
        }
    }
};

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

struct Scene {
    platform::Engine engine;
    game::LevelCreator* creator = nullptr;
    game::Cup* cup = nullptr;

    explicit Scene(int area) {
        platform::Physics2D::ResetForTests();
        platform::ObjectPool::ResetForTests();
        game::GameData::ResetForTests();
        game::RegisterSoundManagerTemplate();
        game::RegisterLevelTemplates();
        game::RegisterBallTemplates();
        platform::Random::InitState(1911 + 6);
        game::GameData::level = 6;
        game::EngineOptions::SetSolverIterations(POSITION_ITERATIONS, VELOCITY_ITERATIONS);
        game::EngineOptions::SetContinuousCollision(false);  // as the game's start-up sets it

        cup = game::PlaceCup();
        auto* holder = platform::GameObject::Create("GameManager");
        holder->SetActive(false);
        auto* manager = holder->AddComponent<game::GameManager>();
        manager->cup = cup;
        game::GameManager::Instance = manager;

        creator = platform::GameObject::Create("LevelCreator")->AddComponent<game::LevelCreator>();
        creator->levelSegment_prefab = platform::Resources::Load(game::LEVEL_SEGMENT_TEMPLATE);
        creator->fence_prefab = platform::Resources::Load(game::FENCE_TEMPLATE);
        creator->ball_prefabs = game::LevelBallTemplates();
        creator->placeholder_prefab = platform::Resources::Load(game::BALL_MARKER_TEMPLATE);
        platform::GameObject* pool =
            platform::Instantiate(creator->levelSegment_prefab, creator->transform());
        creator->currentLevelSegment = pool->GetComponent<game::LevelSegment>();
        // As wide as the level's pools, as deep as the area asks.
        const float z = static_cast<float>(area) / 40.0f;
        const std::vector<glm::vec3> outline{{10, 0, -z}, {10, 0, z}, {-10, 0, z}, {-10, 0, -z}};
        creator->CreateFence(outline);
        creator->currentLevelSegment->UpdateGround(creator->fences);
        creator->SpawnBalls();
        engine.Step(DT);
    }
    ~Scene() {
        game::GameManager::Instance.reset();
        platform::ObjectPool::ResetForTests();
        platform::Physics2D::ResetForTests();
    }

    /// What a cut that leaves every marker outside does with them.
    void FreeMarkers() {
        const platform::Template& ordinary = creator->ball_prefabs.front();
        platform::Transform* pool = creator->currentLevelSegment->transform();
        for (auto it = creator->placeholders.rbegin(); it != creator->placeholders.rend(); ++it) {
            platform::Transform* marker = it->get();
            const float degrees = platform::Random::Value() * 360.0f;
            platform::GameObject* go = platform::ObjectPool::Spawn(
                ordinary, marker->position() + glm::vec3{0.0f, 0.0f, 0.1f},
                platform::Rotation::AngleAxis(degrees, {0.0f, 0.0f, 1.0f}));
            go->transform()->SetParent(pool, true);
            auto* ball = go->GetComponent<game::Ball>();
            ball->Reset();
            ball->OutOfBorder();
            platform::Destroy(marker->gameObject());
        }
        creator->placeholders.clear();
    }
};

void BM_FreeMarkers(benchmark::State& state) {
    for (auto _ : state) {
        Scene scene(static_cast<int>(state.range(0)));
        const auto start = Clock::now();
        scene.FreeMarkers();
        scene.engine.Step(DT);
        state.SetIterationTime(Seconds(start, Clock::now()));
    }
}

void BM_FallingFrame(benchmark::State& state) {
    const bool physicsOnly = state.range(1) == 1;
    Figures figures;
    for (auto _ : state) {
        Scene scene(static_cast<int>(state.range(0)));
        const int released = static_cast<int>(scene.creator->placeholders.size());
        std::vector<double> frames;
        for (int f = 0; f < MAX_FRAMES && game::GameData::ballsInCup < released; ++f) {
            const auto start = Clock::now();
            if (f == 0)
                scene.FreeMarkers();
            if (physicsOnly)
                scene.engine.System<platform::PhysicsWorld>().FixedStep(DT);
            else
                scene.engine.Step(DT);
            frames.push_back(Seconds(start, Clock::now()));
        }
        figures.Add(state, frames);
        figures.inCup += game::GameData::ballsInCup;
    }
    figures.Report(state, true);
}

// ---- the same bodies in bare Box2D ----------------------------------------------------------

constexpr std::uint16_t CUP_BIT = 1u << game::LAYER_CUP;

struct Catcher final : b2ContactListener {
    std::vector<b2Body*> caught;
    void BeginContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        if (a->IsSensor() != b->IsSensor())
            caught.push_back(a->IsSensor() ? b->GetBody() : a->GetBody());
    }
};

void BM_BareFall(benchmark::State& state) {
    Figures figures;
    for (auto _ : state) {
        // Where the markers of the same pool are.
        std::vector<b2Vec2> starts;
        {
            Scene scene(static_cast<int>(state.range(0)));
            for (const auto& marker : scene.creator->placeholders)
                starts.push_back({marker->position().x, marker->position().y});
        }
        b2World world({0.0f, -9.81f});
        world.SetContinuousPhysics(false);
        Catcher catcher;
        world.SetContactListener(&catcher);
        const auto fixed = [&](b2Vec2 at, float angle, b2Shape& shape, bool sensor) {
            b2BodyDef def;
            def.position = at;
            def.angle = angle;
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.isSensor = sensor;
            fd.friction = 0.4f;  // the engine's friction
            fd.filter.categoryBits = CUP_BIT;
            fd.filter.maskBits = 0xffff;
            world.CreateBody(&def)->CreateFixture(&fd);
        };
        // The slides, the cup's mouth and the drain, as the cup template places them.
        for (float side : {-1.0f, 1.0f}) {
            const b2Vec2 high{side * 19.0f, game::CUP_Y + 14.0f};
            const b2Vec2 low{side * 4.3f, game::CUP_Y + 1.5f};
            const b2Vec2 along = low - high;
            b2PolygonShape bar;
            bar.SetAsBox(along.Length() / 2, 0.25f);
            fixed(0.5f * (high + low), std::atan2(along.y, along.x), bar, false);
        }
        b2PolygonShape mouth;
        mouth.SetAsBox(4.7f, 2.25f);
        fixed({0.0f, game::CUP_Y - 0.5f}, 0.0f, mouth, true);
        b2PolygonShape drain;
        drain.SetAsBox(60.0f, 1.0f);
        fixed({0.0f, game::CUP_Y - 14.0f}, 0.0f, drain, true);
        for (b2Vec2 p : starts) {
            // The lane the game gives a ball released there (game/actors/Ball.cpp).
            const auto cx = static_cast<int>(std::floor(p.x / (2.0f * game::BALL_RADIUS)));
            const auto cy = static_cast<int>(std::floor(p.y / (2.0f * game::BALL_RADIUS)));
            const int lane = ((cx + 2 * cy) % 3 + 3) % 3;
            const auto laneBit = static_cast<std::uint16_t>(1u << lane);
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = p;
            def.angularDamping = 0.05f;
            b2CircleShape circle;
            circle.m_radius = game::BALL_RADIUS;
            b2FixtureDef fd;
            fd.shape = &circle;
            fd.density = 1.0f;
            fd.friction = 0.4f;
            fd.filter.categoryBits = laneBit;
            fd.filter.maskBits = CUP_BIT | laneBit;
            world.CreateBody(&def)->CreateFixture(&fd);
        }
        std::vector<double> steps;
        std::size_t left = starts.size();
        for (int f = 0; f < MAX_FRAMES && left > 0; ++f) {
            const auto start = Clock::now();
            world.Step(DT, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
            std::sort(catcher.caught.begin(), catcher.caught.end());
            catcher.caught.erase(std::unique(catcher.caught.begin(), catcher.caught.end()),
                                 catcher.caught.end());
            for (b2Body* body : catcher.caught)
                world.DestroyBody(body);
            left -= catcher.caught.size();
            catcher.caught.clear();
            steps.push_back(Seconds(start, Clock::now()));
        }
        figures.Add(state, steps);
        figures.inCup += static_cast<double>(starts.size() - left);
    }
    figures.Report(state, true);
}

}  // namespace

BENCHMARK(BM_FreeMarkers)
    ->ArgName("balls")
    ->Arg(200)
    ->Arg(800)
    ->Arg(3200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_FallingFrame)
    ->ArgNames({"balls", "physics"})
    ->ArgsProduct({{200, 800, 3200}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_BareFall)
    ->ArgName("balls")
    ->Arg(200)
    ->Arg(800)
    ->Arg(3200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_MAIN();
