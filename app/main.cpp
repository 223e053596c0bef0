// drainfall: the game's executable. Parses the options and runs the frame loop, in a window or
// headless under the virtual clock.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"

int main(int argc, char** argv) {
    CLI::App app{"Drainfall: cut the pool, drain the balls, keep the fish in the water."};
    bool headless = false;
    int frames = -1;
    float seconds = -1.0f;
    std::string dataDir;
    std::string remoteConfig;
    bool offline = false;
    app.add_flag("--headless", headless, "Run without a window, under the virtual clock");
    app.add_option("--frames", frames, "Stop after this many frames");
    app.add_option("--seconds", seconds, "Stop after this many seconds of game time");
    app.add_option("--data-dir", dataDir, "Folder for saved progress and reports");
    app.add_option("--remote-config", remoteConfig, "JSON file with the remote configuration");
    app.add_flag("--offline", offline, "Behave as if there were no internet connection");
    CLI11_PARSE(app, argc, argv);

    if (!dataDir.empty())
        platform::Application::SetDataDir(dataDir);

    platform::Engine engine;
    platform::SceneManager::RegisterScene("Empty", [] {});
    platform::SceneManager::LoadScene("Empty");

    const float frameSeconds = 1.0f / 60.0f;
    if (frames < 0 && seconds < 0.0f)
        frames = headless ? 120 : -1;
    long frame = 0;
    while (!platform::Application::QuitRequested()) {
        engine.Step(frameSeconds);
        ++frame;
        if (frames >= 0 && frame >= frames)
            break;
        if (seconds >= 0.0f && frame * frameSeconds >= seconds)
            break;
    }
    platform::Log::InfoF("drainfall: ran {} frames", frame);
    return 0;
}
