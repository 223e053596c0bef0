// The player bot playing levels headless under the virtual clock, as a soak run and a measure
// of how fast the game runs without a screen: game seconds per wall second.
//
//   autoplay_bench [levels=50] [--render]
//
// Without --render nothing is drawn (the game's logic, physics and tweens only); with it every
// frame is drawn offscreen at 540 x 960 by the software renderer, as `drainfall --headless`
// does. Prints one line per finished level, then the totals.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchSupport.h"
#include "game/bot/AutoPlayer.h"
#include "game/core/GameData.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/StartUp.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/FakePublisherSdk.h"
#include "platform/services/Haptics.h"
#include "platform/time/Time.h"

int main(int argc, char** argv) {
    int levels = 50;
    bool render = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--render")
            render = true;
        else
            levels = std::max(1, std::atoi(arg.c_str()));
    }
    const bench::ScratchDataDir dataDir("drainfall_autoplay_bench");
    bench::QuietServices(platform::FakePublisherSdk::Script{.interstitialShown = false});

    platform::Engine engine;
    if (render) {
        engine.System<platform::Renderer>();
        platform::Renderer::InitOffscreen(540, 960);
    } else
        platform::Screen::SetTargetSize(540, 960);
    game::RegisterScenes();
    game::StartUp();
    game::GameData::_level(1);
    game::bot::AutoPlayer* bot = game::bot::AutoPlayer::Install();
    platform::SceneManager::LoadScene("GameScene");

    constexpr float FRAME = 1.0f / 60.0f;
    const auto started = std::chrono::steady_clock::now();
    std::int64_t frames = 0, drawn = 0;
    while (static_cast<int>(bot->reports.size()) < levels && frames < 60LL * 60 * 60 * 4) {
        engine.Step(FRAME);
        ++frames;
        drawn += render && platform::Renderer::LastFrameStats().renderersDrawn > 0;
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double game = static_cast<double>(frames) * FRAME;
    int wins = 0;
    for (const auto& report : bot->reports)
        wins += report.outcome == game::GameState::Win;
    std::printf(
        "%zu levels (%d won) in %.0f game seconds, %.2f wall seconds: %.0f game seconds "
        "per wall second\n",
        bot->reports.size(), wins, game, wall, game / wall);
    if (render)
        std::printf("%lld of %lld frames drawn\n", static_cast<long long>(drawn),
                    static_cast<long long>(frames));
    if (render)
        platform::Renderer::Shutdown();
    return 0;
}
