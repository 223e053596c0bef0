// Tween engine costs: one frame of many running tweens, and making and finishing tweens.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int COUNT = 10000;

// 10,000 endless float tweens with the default ease: the tween system's own cost per frame.
void BM_Advance10000FloatTweens(benchmark::State& state) {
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
BENCHMARK(BM_Advance10000FloatTweens)->Unit(benchmark::kMicrosecond);

// 10,000 objects each moving under a tween that targets its transform (target checks included).
void BM_Advance10000TransformMoves(benchmark::State& state) {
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
BENCHMARK(BM_Advance10000TransformMoves)->Unit(benchmark::kMicrosecond);

// 1,000 one-frame tweens made and finished every frame: the pool keeps this allocation-free.
void BM_Make1000TweensPerFrame(benchmark::State& state) {
    platform::Engine engine;
    std::vector<float> values(1000, 0.0f);
    for (auto _ : state) {
        for (float& v : values) {
            float* p = &v;
            platform::Tween::To([p] { return *p; }, [p](float x) { *p = x; }, 1.0f, FRAME);
        }
        engine.Step(FRAME);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Make1000TweensPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
