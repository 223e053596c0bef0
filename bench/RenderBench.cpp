// Render costs: one offscreen software frame of a full pool at the phone's resolution.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "game/scenes/RenderTestScene.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"

namespace {

// A pool mesh, 800 markers, 40 fences with their poles, 5 fish sprites and 10 labels, plus the
// cut line and a splash: the whole frame (simulation of the scene's few behaviours included).
void BM_OffscreenFrame720x1280(benchmark::State& state) {
    platform::Engine engine;
    engine.System<platform::Renderer>();
    platform::Renderer::InitOffscreen(720, 1280);
    game::BuildRenderTestScene({800, 40, 5, 10, false});
    for (int i = 0; i < 30; ++i)  // warm the sprite, tint and glyph caches
        engine.Step(1.0f / 60.0f);
    for (auto _ : state)
        engine.Step(1.0f / 60.0f);
    const platform::RenderStats stats = platform::Renderer::LastFrameStats();
    state.counters["geometryCalls"] = stats.geometryCalls;
    state.counters["copies"] = stats.copyCalls;
    platform::Renderer::Shutdown();
}
BENCHMARK(BM_OffscreenFrame720x1280)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
