// drainfall: the game's executable. Parses the options, installs the platform services and runs
// the frame loop, in a window or headless under the virtual clock.

#include <malloc.h>
#include <CLI/CLI.hpp>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "game/bot/AutoPlayer.h"
#include "game/core/GameData.h"
#include "game/core/Version.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/RenderTestScene.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/StartUp.h"
#include "platform/audio/Audio.h"
#include "platform/base/Application.h"
#include "platform/render/RunLoop.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Haptics.h"
#include "platform/services/LocalPublisherSdk.h"
#include "platform/services/PublisherSdk.h"
#include "platform/services/Reachability.h"
#include "platform/storage/PlayerPrefs.h"

namespace {

// A number of seconds: finite and not negative.
const CLI::Validator SECONDS(
    [](std::string& text) -> std::string {
        float value = 0;
        if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value) || value < 0)
            return "expected a number of seconds of at least 0, not " + text;
        return {};
    },
    "");

// A file that is to be written: its folder must exist.
const CLI::Validator IN_EXISTING_FOLDER(
    [](std::string& text) -> std::string {
        const std::filesystem::path folder = std::filesystem::path(text).parent_path();
        std::error_code ec;
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
            return "the folder " + folder.string() + " does not exist";
        return {};
    },
    "");

// A folder, or a path where one can be made.
const CLI::Validator NOT_A_FILE(
    [](std::string& text) -> std::string {
        std::error_code ec;
        if (std::filesystem::exists(text, ec) && !std::filesystem::is_directory(text, ec))
            return text + " is a file, not a folder";
        return {};
    },
    "");

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Drainfall: cut the pool, drain the balls, keep the fish in the water."};
    platform::RunOptions run;
    std::string dataDir;
    std::string remoteConfig;
    bool offline = false;
    bool noRewardedVideo = false;
    bool renderTest = false;
    bool autoplay = false;
    int startLevel = 0;
    int diamonds = -1;
    app.add_flag("--headless", run.headless, "Run without a window, under the virtual clock");
    app.add_option("--frames", run.frames, "Stop after this many frames")
        ->check(CLI::Range(0, 2147483647).description(""))
        ->type_name("N");
    app.add_option("--seconds", run.seconds, "Stop after this many seconds of game time")
        ->check(SECONDS)
        ->type_name("S");
    app.add_option("--screenshot", run.screenshot, "Write the last frame as a PNG file")
        ->check(IN_EXISTING_FOLDER)
        ->type_name("FILE");
    app.add_option("--font", run.font, "TTF font file for all text")
        ->check(CLI::ExistingFile.description(""))
        ->type_name("FILE");
    app.add_option("--touches", run.touches, "Play a touch script from the first frame")
        ->check(CLI::ExistingFile.description(""))
        ->type_name("FILE");
    app.add_flag("--draw-every-frame", run.drawEveryFrame,
                 "Headless: draw every frame, not only the first and the screenshot");
    app.add_option("--width", run.width, "Window width in points (headless: pixels)")
        ->check(CLI::Range(1, 16384).description(""))
        ->type_name("W");
    app.add_option("--height", run.height, "Window height in points (headless: pixels)")
        ->check(CLI::Range(1, 16384).description(""))
        ->type_name("H");
    app.add_option("--data-dir", dataDir, "Folder for saved progress and reports")
        ->check(NOT_A_FILE)
        ->type_name("DIR");
    app.add_option("--remote-config", remoteConfig, "JSON file with the remote configuration")
        ->type_name("FILE");
    app.add_flag("--offline", offline, "Behave as if there were no internet connection");
    app.add_flag("--no-rewarded-video", noRewardedVideo,
                 "The publisher has no rewarded video to show (the error popup can be tried)");
    app.add_option("--level", startLevel,
                   "Development: start at this level (sets the saved level reached)")
        ->check(CLI::Range(1, game::GameData::MAX_LEVEL).description(""))
        ->type_name("N");
    app.add_option("--diamonds", diamonds, "Development: set the saved diamonds (for the shop)")
        ->check(CLI::NonNegativeNumber.description(""))
        ->type_name("N");
    app.add_flag("--autoplay", autoplay, "Let the player bot play level after level");
    app.add_flag("--render-test", renderTest, "Show the renderer's test scene instead of the game");
    app.set_version_flag("--version", std::string("drainfall ") + game::VersionText(),
                         "Print the version and exit");
    // A bad option is one plain line and exit status 2.
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        return std::string("drainfall: ") + e.what() + " (see --help)\n";
    });
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }

    if (!dataDir.empty())
        platform::Application::SetDataDir(dataDir);
    // In a window, blocks of 256 KiB and more (pictures on their way to the GPU, glyph pages,
    // sounds) are mapped on their own and given back when freed. By default the C library raises
    // that bar to the largest such block freed so far, and pictures that come and go then
    // fragment the heap for good (7 MB of the bot's peak). The bar stays above a 144 KiB block
    // that a window frame takes and frees each time, which would otherwise be mapped anew in
    // every frame (15 % of a core).
    // Headless runs, whose goal is speed, keep the default.
    if (!run.headless)
        mallopt(M_MMAP_THRESHOLD, 256 * 1024);

    run.startup = [&] {
        if (renderTest) {
            game::RegisterRenderTestScene();
            platform::SceneManager::LoadScene("RenderTest");
            return;
        }
        platform::Audio::Init();
        platform::Reachability::SetOffline(offline);
        platform::PublisherSdk::SetInstance(std::make_shared<platform::LocalPublisherSdk>(
            platform::LocalPublisherSdkOptions{.remoteConfigFile = remoteConfig,
                                               .rewardedVideosAvailable = !noRewardedVideo,
                                               .autoClose = run.headless}));
        game::RegisterScenes();
        game::StartUp();
        if (startLevel > 0)
            game::GameData::_level(startLevel);
        if (diamonds >= 0)
            game::GameData::diamonds(diamonds);
        if (autoplay)
            game::bot::AutoPlayer::Install();
        // The loading scene holds the game back until the remote configuration is in.
        platform::SceneManager::LoadScene(game::LOADING_SCENE);
    };
    const int code = platform::Run(run);
    platform::PlayerPrefs::Save();
    platform::Audio::Shutdown();
    platform::Haptics::Shutdown();
    return code;
}
