// One offscreen software frame at the phone's resolution (720 x 1280) of the screens that carry
// the water effects: the loading screen (breathing title, lake picture over rippling water) and
// the lose screen over the game (the draining water). Arguments: the wave meshes on (1) or off
// (0, the pictures drawn flat), and the title's breathing on or off, so the floor each effect
// adds to is measured in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/BenchSupport.h"
#include "game/core/GameData.h"
#include "game/core/GameState.h"
#include "game/flow/GameManager.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/StartUp.h"
#include "game/ui/LoadingCanvas.h"
#include "game/ui/UIScaleWave.h"
#include "game/ui/WaveMeshEffect.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/FakePublisherSdk.h"
#include "platform/services/Haptics.h"

namespace {

enum class Screen { Loading, Lose };

void Run(benchmark::State& state, Screen screen) {
    const bool effects = state.range(0) != 0;
    const bench::ScratchDataDir dataDir("drainfall_screen_effects_bench");
    bench::QuietServices();
    {
        platform::Engine engine;
        engine.System<platform::Renderer>();
        platform::Renderer::InitOffscreen(720, 1280);
        game::RegisterScenes();
        game::StartUp();
        game::GameData::_level(7);
        if (screen == Screen::Loading) {
            platform::SceneManager::LoadScene(game::LOADING_SCENE);
            engine.Step(1.0f / 60.0f);
            // The bar stops half-way, so the screen stays.
            for (game::LoadingCanvas* loading : platform::FindObjectsOfType<game::LoadingCanvas>())
                loading->SetDisabled();
        } else {
            platform::SceneManager::LoadScene("GameScene");
            for (int i = 0; i < 120; ++i)
                engine.Step(1.0f / 60.0f);
            if (game::GameManager* manager = game::GameManager::Instance.get())
                manager->Lose(game::GameState::LoseByMoves);
        }
        for (int i = 0; i < 60; ++i)
            engine.Step(1.0f / 60.0f);
        for (game::WaveMeshEffect* waves : platform::FindObjectsOfType<game::WaveMeshEffect>())
            waves->SetEnabled(effects);
        for (game::UIScaleWave* wave : platform::FindObjectsOfType<game::UIScaleWave>())
            wave->SetEnabled(state.range(1) != 0);
        for (auto _ : state)
            engine.Step(1.0f / 60.0f);
        const platform::RenderStats stats = platform::Renderer::LastFrameStats();
        state.counters["geometryCalls"] = stats.geometryCalls;
        state.counters["waveMeshes"] =
            static_cast<double>(platform::FindObjectsOfType<game::WaveMeshEffect>().size());
        platform::Renderer::Shutdown();
    }
}

void BM_LoadingScreenFrame720x1280(benchmark::State& state) {
    Run(state, Screen::Loading);
}
void BM_LoseScreenFrame720x1280(benchmark::State& state) {
    Run(state, Screen::Lose);
}
BENCHMARK(BM_LoadingScreenFrame720x1280)
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LoseScreenFrame720x1280)
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
