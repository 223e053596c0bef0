// Tween engine costs: one frame of N running tweens, and making and finishing N tweens a frame
// (N: 200, 800, 3,200).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Endless float tweens with the default ease: the tween system's own cost per frame.
void BM_AdvanceFloatTweens(benchmark::State& state) {
    const int COUNT = static_cast<int>(state.range(0));
    platform::Engine engine;
    std::vector<float> values(COUNT, 0.0f);
    for (int i = 0; i < COUNT; ++i) {
        float* v = &values[i];
        platform::Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f + 0.001f * i)
            .SetLoops(-1, platform::LoopType::Yoyo);
    }
    engine.Step(FRAME);
    for (auto _ : state) {
        engine.Step(FRAME);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(BM_AdvanceFloatTweens)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMicrosecond);

// Objects each moving under a tween that targets its transform (target checks included).
void BM_AdvanceTransformMoves(benchmark::State& state) {
    const int COUNT = static_cast<int>(state.range(0));
    platform::Engine engine;
    for (int i = 0; i < COUNT; ++i) {
        auto* t = platform::GameObject::Create("o")->transform();
        platform::TweenLocalMove(t, {1.0f, 2.0f, 0.0f}, 2.0f)
            .SetEase(platform::Ease::OutBack)
            .SetLoops(-1, platform::LoopType::Yoyo);
    }
    engine.Step(FRAME);
    for (auto _ : state)
        engine.Step(FRAME);
    state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(BM_AdvanceTransformMoves)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMicrosecond);

// One-frame tweens made and finished every frame: the pool keeps this allocation-free.
void BM_MakeTweensPerFrame(benchmark::State& state) {
    platform::Engine engine;
    std::vector<float> values(static_cast<std::size_t>(state.range(0)), 0.0f);
    for (auto _ : state) {
        for (float& v : values) {
            float* p = &v;
            platform::Tween::To([p] { return *p; }, [p](float x) { *p = x; }, 1.0f, FRAME);
        }
        engine.Step(FRAME);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MakeTweensPerFrame)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
