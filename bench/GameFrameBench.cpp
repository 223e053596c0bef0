// One offscreen software frame of the real game scene at the phone's resolution (720 x 1280):
// a generated pool with its markers, fish swimming with their wakes on the water, the level's
// colours and dressing, at the highest and the lowest quality level in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/BenchSupport.h"
#include "game/core/GameData.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/StartUp.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/FakePublisherSdk.h"
#include "platform/services/Haptics.h"

namespace {

void BM_GameFrame720x1280(benchmark::State& state) {
    const int quality = static_cast<int>(state.range(0));
    const bench::ScratchDataDir dataDir("drainfall_game_frame_bench");
    bench::QuietServices();
    {
        platform::Engine engine;
        engine.System<platform::Renderer>();
        platform::Renderer::InitOffscreen(720, 1280);
        game::RegisterScenes();
        game::StartUp();
        game::GameData::_level(7);
        platform::SceneManager::LoadScene("GameScene");
        for (int i = 0; i < 120; ++i)  // the level starts, fish swim, caches warm
            engine.Step(1.0f / 60.0f);
        platform::QualitySettings::SetQualityLevel(quality);
        for (int i = 0; i < 10; ++i)
            engine.Step(1.0f / 60.0f);
        for (auto _ : state)
            engine.Step(1.0f / 60.0f);
        const platform::RenderStats stats = platform::Renderer::LastFrameStats();
        state.counters["geometryCalls"] = stats.geometryCalls;
        state.counters["copies"] = stats.copyCalls;
        platform::Renderer::Shutdown();
    }
}
BENCHMARK(BM_GameFrame720x1280)
    ->Arg(2)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
