// 2D physics costs: N balls (200, 800, 3,200) released over a funnel into a box, stepped by the
// wrapper and by bare Box2D with the same bodies and fixtures; ray casts and circle overlaps among
// 40 fences. The step benchmarks report the mean time of one 0.02 s step over the first 5 s after
// the release (falling, funnelling, piling up), rebuilt for every repetition.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"

namespace {

using platform::Physics2D;

constexpr int STEPS = 250;
constexpr float DT = 0.02f;
constexpr int BALL_LAYER = 9;

struct Wall {
    b2Vec2 centre;
    float halfLength, halfThickness, angle;
};

// The box (floor and two sides) and the two slopes of the funnel above it.
std::vector<Wall> Walls() {
    const float slope = std::atan2(-10.0f, 19.0f);
    const float slopeHalf = 0.5f * std::sqrt(19.0f * 19.0f + 10.0f * 10.0f);
    return {{{0.0f, -0.25f}, 16.0f, 0.25f, 0.0f},
            {{-15.25f, 15.0f}, 0.25f, 15.0f, 0.0f},
            {{15.25f, 15.0f}, 0.25f, 15.0f, 0.0f},
            {{-12.5f, 35.0f}, slopeHalf, 0.25f, slope},
            {{12.5f, 35.0f}, slopeHalf, 0.25f, -slope}};
}

b2Vec2 BallStart(int i) {
    return {-20.5f + 1.05f * static_cast<float>(i % 40),
            42.0f + 1.05f * static_cast<float>(i / 40)};
}

// ---- bare Box2D --------------------------------------------------------------------------

std::unique_ptr<b2World> BareWorld(int balls, bool ballsCollide) {
    auto world = std::make_unique<b2World>(b2Vec2{0.0f, -9.81f});
    for (const Wall& w : Walls()) {
        b2BodyDef def;
        def.position = w.centre;
        def.angle = w.angle;
        b2PolygonShape box;
        box.SetAsBox(w.halfLength, w.halfThickness);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.friction = 0.4f;
        world->CreateBody(&def)->CreateFixture(&fd);
    }
    for (int i = 0; i < balls; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = BallStart(i);
        def.angularDamping = 0.05f;
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = 1.0f;
        fd.friction = 0.4f;
        if (!ballsCollide) {
            fd.filter.categoryBits = 0x0002;
            fd.filter.maskBits = 0xFFFF & ~0x0002;
        }
        world->CreateBody(&def)->CreateFixture(&fd);
    }
    return world;
}

void BM_BareBox2DStep(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    const bool collide = state.range(1) != 0;
    for (auto _ : state) {
        auto world = BareWorld(balls, collide);
        const auto start = std::chrono::steady_clock::now();
        for (int s = 0; s < STEPS; ++s)
            world->Step(DT, Physics2D::velocityIterations, Physics2D::positionIterations);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count() / STEPS);
        int touching = 0;
        for (const b2Contact* k = world->GetContactList(); k; k = k->GetNext())
            touching += k->IsTouching() ? 1 : 0;
        state.counters["touching"] = touching;
    }
}

// ---- the wrapper -------------------------------------------------------------------------

// Counts the balls' contacts, as a game component listening to them would.
struct Listener final : platform::Behaviour {
    int calls = 0;

  protected:
    void OnCollisionEnter2D(const platform::Collision2D&) override { ++calls; }
    void OnCollisionStay2D(const platform::Collision2D&) override { ++calls; }
};

struct WrapperScene {
    platform::Engine engine;
    platform::GameObject* cup = nullptr;
    platform::GameObject* spinner = nullptr;
    std::vector<Listener*> listeners;

    WrapperScene(int balls, bool ballsCollide) {
        Physics2D::ResetForTests();
        if (!ballsCollide)
            Physics2D::IgnoreLayerCollision(BALL_LAYER, BALL_LAYER);
        for (const Wall& w : Walls()) {
            auto* g = platform::GameObject::Create("wall");
            g->transform()->SetPosition({w.centre.x, w.centre.y, 0.0f});
            g->transform()->SetEulerAngles({0.0f, 0.0f, w.angle * 180.0f / b2_pi});
            g->AddComponent<platform::BoxCollider2D>()->SetSize(
                {2.0f * w.halfLength, 2.0f * w.halfThickness});
        }
        // The balls hang under the cup, as released balls do in the game.
        cup = platform::GameObject::Create("cup");
        spinner = platform::GameObject::Create("spinner");
        for (int i = 0; i < balls; ++i) {
            auto* g = platform::GameObject::Create("ball", cup->transform());
            g->layer = BALL_LAYER;
            const b2Vec2 p = BallStart(i);
            g->transform()->SetPosition({p.x, p.y, -1.0f});
            g->AddComponent<platform::Rigidbody2D>();
            g->AddComponent<platform::CircleCollider2D>()->SetRadius(0.5f);
            listeners.push_back(g->AddComponent<Listener>());
        }
        engine.Step(0.0f);  // starts the components; no physics step
    }
    ~WrapperScene() { Physics2D::ResetForTests(); }
};

// range(0): the balls; range(1): balls collide with each other; range(2): 0 the physics step alone,
// 1 a whole engine frame (one fixed step with contact callbacks, FixedUpdate, Update), 2 a frame in
// which some other transform moves too, so that every body's pose is compared.
void BM_WrapperStep(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    const bool collide = state.range(1) != 0;
    const int mode = static_cast<int>(state.range(2));
    for (auto _ : state) {
        WrapperScene scene(balls, collide);
        auto& world = scene.engine.System<platform::PhysicsWorld>();
        const auto start = std::chrono::steady_clock::now();
        for (int s = 0; s < STEPS; ++s) {
            if (mode == 2)
                scene.spinner->transform()->Rotate({0.0f, 0.0f, 1.0f});
            if (mode == 0)
                world.FixedStep(DT);
            else
                scene.engine.Step(DT);
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count() / STEPS);
        state.counters["touching"] = world.ContactCount();
        int calls = 0;
        for (Listener* l : scene.listeners)
            calls += l->calls;
        state.counters["callbacks/step"] = static_cast<double>(calls) / STEPS;
    }
}

// ---- queries among 40 fences -------------------------------------------------------------

struct FenceRing {
    platform::Engine engine;
    platform::GameObject* placeholder = nullptr;
    FenceRing() {
        Physics2D::ResetForTests();
        constexpr int FENCES = 40;
        const float radius = 10.0f;
        const float side = 2.0f * radius * std::sin(b2_pi / FENCES);
        for (int i = 0; i < FENCES; ++i) {
            const float a = 2.0f * b2_pi * (static_cast<float>(i) + 0.5f) / FENCES;
            auto* g = platform::GameObject::Create("fence");
            g->layer = 8;
            g->transform()->SetPosition({radius * std::cos(a), radius * std::sin(a), 0.0f});
            g->transform()->SetEulerAngles({0.0f, 0.0f, a * 180.0f / b2_pi});
            g->transform()->SetLocalScale({1.0f, side, 1.0f});
            g->AddComponent<platform::BoxCollider2D>()->SetSize({0.3f, 1.0f});
        }
        placeholder = platform::GameObject::Create("placeholder");
        engine.Step(DT);
    }
    ~FenceRing() { Physics2D::ResetForTests(); }
};

// A drag across the pool: from a point inside towards the far side, three hits at most.
// range(0) 1: a transform moves between queries (the drawn line follows the finger), so
// each query first checks the fixed colliders' transforms.
void BM_RaycastAmong40Fences(benchmark::State& state) {
    FenceRing ring;
    std::array<platform::RaycastHit2D, 3> hits{};
    int i = 0;
    for (auto _ : state) {
        if (state.range(0))
            ring.placeholder->transform()->SetPosition({static_cast<float>(i & 7), 0.0f, 0.0f});
        const float a = 0.1f * static_cast<float>(i++ & 63);
        const glm::vec2 origin{3.0f * std::cos(a), 3.0f * std::sin(a)};
        const glm::vec2 direction{std::cos(a + 2.0f), std::sin(a + 2.0f)};
        benchmark::DoNotOptimize(Physics2D::RaycastNonAlloc(origin, direction, hits, 25.0f, 256u));
    }
}

void BM_OverlapCircleAmong40Fences(benchmark::State& state) {
    FenceRing ring;
    std::array<platform::Collider2D*, 1> found{};
    int i = 0;
    for (auto _ : state) {
        if (state.range(0))
            ring.placeholder->transform()->SetPosition({static_cast<float>(i & 7), 0.0f, 0.0f});
        const float a = 0.1f * static_cast<float>(i++ & 63);
        const float r = (i & 1) ? 9.0f : 5.0f;  // near a fence, or in open water
        benchmark::DoNotOptimize(Physics2D::OverlapCircleNonAlloc(
            {r * std::cos(a), r * std::sin(a)}, 1.25f, found, 256u));
    }
}

}  // namespace

BENCHMARK(BM_BareBox2DStep)
    ->ArgNames({"balls", "ballsCollide"})
    ->ArgsProduct({{200, 800, 3200}, {0, 1}})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrapperStep)
    ->ArgNames({"balls", "ballsCollide", "mode"})
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (int balls : {200, 800, 3200})
            for (auto [collide, mode] : {std::pair{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}})
                b->Args({balls, collide, mode});
    })
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaycastAmong40Fences)->ArgName("moving")->Arg(0)->Arg(1);
BENCHMARK(BM_OverlapCircleAmong40Fences)->ArgName("moving")->Arg(0)->Arg(1);

BENCHMARK_MAIN();
