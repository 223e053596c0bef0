// One frame of the win screen's leaderboard list while it scrolls, on the real game scene with
// an offscreen software frame at 720 x 1280: the list of 100 rows keeps only the rows in view
// (the counter "rows" is how many it made).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/BenchSupport.h"
#include "game/core/GameData.h"
#include "game/flow/GameManager.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/StartUp.h"
#include "game/ui/LeaderboardPopup.h"
#include "game/ui/UIManager.h"
#include "game/ui/WinCanvas.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/FakePublisherSdk.h"
#include "platform/services/Haptics.h"
#include "platform/ui/RecyclingScrollList.h"

namespace {

// Wins a level straight after loading it, steps the game until the leaderboard popup is active,
// then times frames that each move its list a little. Loading, winning and waiting all happen
// before the timed loop, so they are not measured.
void BM_LeaderboardScrollFrame(benchmark::State& state) {
    const bench::ScratchDataDir dataDir("drainfall_leaderboard_bench");
    bench::QuietServices(platform::FakePublisherSdk::Script{.interstitialShown = false});
    {
        platform::Engine engine;
        engine.System<platform::Renderer>();
        platform::Renderer::InitOffscreen(720, 1280);
        game::RegisterScenes();
        game::StartUp();
        game::GameData::_level(2);
        platform::SceneManager::LoadScene("GameScene");
        for (int i = 0; i < 10; ++i)
            engine.Step(1.0f / 60.0f);
        game::GameManager::Instance->Win();
        platform::RecyclingScrollList* list = nullptr;
        // Allows at most 600 steps, ten seconds of game time. The canvas and popup are looked up
        // again after each step because either may still be null, and the list is taken only once
        // its popup is active in the hierarchy.
        for (int i = 0; i < 600 && !list; ++i) {
            engine.Step(1.0f / 60.0f);
            const game::WinCanvas* win = game::UIManager::Instance->winCanvas.get();
            game::LeaderboardPopup* popup = win ? win->leaderboardPopup.get() : nullptr;
            if (popup && popup->gameObject()->activeInHierarchy())
                list = popup->unlimitedScroller.get();
        }
        // Returning here keeps the timed loop from using a null list.
        if (!list) {
            state.SkipWithError("the win screen's list did not come");
            return;
        }
        float position = 0.0f;
        for (auto _ : state) {
            // Moves a hundredth of the range per frame, from 0.01 up to about 1, then jumps back
            // to 0. Every timed frame therefore changes the position, and roughly one in a hundred
            // crosses the whole list at once.
            position = position >= 1.0f ? 0.0f : position + 0.01f;
            list->SetNormalizedPosition(position);
            engine.Step(1.0f / 60.0f);
        }
        state.counters["rows"] = list->rowCount();
        platform::Renderer::Shutdown();
    }
}
BENCHMARK(BM_LeaderboardScrollFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
