// Engine core costs: N routines waiting and resuming, and the frame loop itself with N
// behaviours that tick every frame (200, 800, 3,200).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/scene/Scene.h"

namespace {

// Measures one engine step under two loads: N endless coroutines started on a single host, or N
// hosts that each count their own updates. The objects are created before the timed loop, so
// building them stays out of the figures.
struct Host : platform::Behaviour {
    int ticks = 0;
    void Update() override { ++ticks; }
};

// Never returns, so the number of waiting routines stays at N however many iterations run.
platform::Routine Wait() {
    for (;;)
        co_await platform::NextFrame{};
}

void BM_ResumeWaitingRoutines(benchmark::State& state) {
    platform::Engine engine;
    auto* host = platform::GameObject::Create("host")->AddComponent<Host>();
    for (int i = 0; i < state.range(0); ++i)
        host->StartCoroutine(Wait());
    for (auto _ : state)
        engine.Step(1.0f / 60.0f);
}
BENCHMARK(BM_ResumeWaitingRoutines)
    ->ArgName("routines")
    ->Arg(200)
    ->Arg(800)
    ->Arg(3200)
    ->Unit(benchmark::kMicrosecond);

void BM_FrameWithBehaviours(benchmark::State& state) {
    platform::Engine engine;
    std::vector<Host*> hosts;
    for (int i = 0; i < state.range(0); ++i)
        hosts.push_back(platform::GameObject::Create("o")->AddComponent<Host>());
    for (auto _ : state)
        engine.Step(1.0f / 60.0f);
    // After 1,000 iterations the first host must show at least 1,000 ticks; fewer reports an error
    // instead of a time for frames that did no work.
    if (hosts.front()->ticks < static_cast<int>(state.iterations()))
        state.SkipWithError("the behaviours did not tick");
}
BENCHMARK(BM_FrameWithBehaviours)
    ->ArgName("behaviours")
    ->Arg(200)
    ->Arg(800)
    ->Arg(3200)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
