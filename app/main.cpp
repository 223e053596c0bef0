// drainfall: the game's executable. Parses the options and runs the frame loop, in a window or
// headless under the virtual clock.

#include <CLI/CLI.hpp>

#include "platform/base/Application.h"
#include "platform/render/RenderTestScene.h"
#include "platform/render/RunLoop.h"
#include "platform/scene/SceneManager.h"

int main(int argc, char** argv) {
    CLI::App app{"Drainfall: cut the pool, drain the balls, keep the fish in the water."};
    platform::RunOptions run;
    std::string dataDir;
    std::string remoteConfig;
    bool offline = false;
    app.add_flag("--headless", run.headless, "Run without a window, under the virtual clock");
    app.add_option("--frames", run.frames, "Stop after this many frames");
    app.add_option("--seconds", run.seconds, "Stop after this many seconds of game time");
    app.add_option("--screenshot", run.screenshot, "Write the last frame as a PNG file");
    app.add_option("--font", run.font, "TTF font file for all text");
    app.add_option("--touches", run.touches, "Play a touch script from the first frame");
    app.add_option("--width", run.width, "Window width in points (headless: pixels)");
    app.add_option("--height", run.height, "Window height in points (headless: pixels)");
    app.add_option("--data-dir", dataDir, "Folder for saved progress and reports");
    app.add_option("--remote-config", remoteConfig, "JSON file with the remote configuration");
    app.add_flag("--offline", offline, "Behave as if there were no internet connection");
    CLI11_PARSE(app, argc, argv);

    if (!dataDir.empty())
        platform::Application::SetDataDir(dataDir);

    run.startup = [] {
        // Until the game's start-up exists, the window shows the renderer's test scene.
        platform::RegisterRenderTestScene();
        platform::SceneManager::LoadScene("RenderTest");
    };
    return platform::Run(run);
}
