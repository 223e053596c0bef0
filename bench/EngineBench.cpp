// Engine core costs: routines waiting and resuming, and the frame loop itself.
#include <benchmark/benchmark.h>

#include "platform/scene/Scene.h"

namespace {

struct Host : platform::Behaviour {};

platform::Routine Wait() {
    for (;;)
        co_await platform::NextFrame{};
}

void BM_Resume10000WaitingRoutines(benchmark::State& state) {
    platform::Engine engine;
    auto* host = platform::GameObject::Create("host")->AddComponent<Host>();
    for (int i = 0; i < 10000; ++i)
        host->StartCoroutine(Wait());
    for (auto _ : state)
        engine.Step(1.0f / 60.0f);
}
BENCHMARK(BM_Resume10000WaitingRoutines)->Unit(benchmark::kMicrosecond);

void BM_FrameWith1000Behaviours(benchmark::State& state) {
    platform::Engine engine;
    for (int i = 0; i < 1000; ++i)
        platform::GameObject::Create("o")->AddComponent<Host>();
    for (auto _ : state)
        engine.Step(1.0f / 60.0f);
}
BENCHMARK(BM_FrameWith1000Behaviours)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
