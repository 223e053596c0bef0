// The game in a real window, beside an empty SDL OpenGL window of the same size in the same run:
// the CPU share of one core each takes at 60 frames a second, and its peak resident memory.
// Runs under a display, for example a virtual one:
//
//   xvfb-run -a -s "-screen 0 1080x1920x24" build/release/bench/window_bench [seconds=20]
//
// Three programs run one after the other, each measured over `seconds` after a warm-up of 3 s:
//   empty      an SDL window with the same renderer as the game's, cleared and presented at 60
//              frames a second (the floor: what the window and the GL driver cost alone)
//   idle       the game at level 7, nobody touching it
//   bot        the game with the player bot playing
// CPU share counts every thread of the program (the GL driver draws on several). Peak memory is
// the program's high-water mark (VmHWM) when it ends. DRAINFALL_APP=/path/to/drainfall measures
// another build of the game.
#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
constexpr double WARM_UP_SECONDS = 3.0;

/// The empty window, run in a child process of this program.
int EmptyWindow() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return 1;
    SDL_Window* window =
        SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WIDTH, HEIGHT,
                         SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer =
        window
            ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
            : nullptr;
    if (!renderer)
        return 1;
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    for (bool quit = false; !quit;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            quit = quit || e.type == SDL_QUIT;
        SDL_SetRenderDrawColor(renderer, 40, 60, 90, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

/// User plus system CPU time of a process so far, in clock ticks.
long long CpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stoll(field);
        if (i == 15)
            stime = std::stoll(field);
    }
    return utime + stime;
}

struct Figures {
    double cpuPercent = -1;
    double peakMegabytes = -1;
};

Figures Measure(std::vector<std::string> args, double seconds) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    Figures figures;
    if (spawned != 0)
        return figures;
    using Clock = std::chrono::steady_clock;
    std::this_thread::sleep_for(std::chrono::duration<double>(WARM_UP_SECONDS));
    const long long t0 = CpuTicks(pid);
    const auto w0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const long long t1 = CpuTicks(pid);
    const double wall = std::chrono::duration<double>(Clock::now() - w0).count();
    kill(pid, SIGTERM);  // SDL turns it into a quit event
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid && t0 >= 0 && t1 >= t0) {
        figures.cpuPercent =
            100.0 * static_cast<double>(t1 - t0) / static_cast<double>(sysconf(_SC_CLK_TCK)) / wall;
        figures.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--empty")
        return EmptyWindow();
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
        std::fprintf(stderr,
                     "window_bench: no display; run it as xvfb-run -a -s \"-screen 0 "
                     "1080x1920x24\" %s [seconds]\n",
                     argv[0]);
        return 2;
    }
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 20.0;
    const char* app = std::getenv("DRAINFALL_APP");
    const std::string game = app && *app ? app : DRAINFALL_APP;
    char pattern[] = "/tmp/drainfall-window-XXXXXX";
    const char* made = mkdtemp(pattern);
    const std::string data = made ? made : "/tmp";
    const std::string limit = std::to_string(static_cast<int>(WARM_UP_SECONDS + seconds + 30));
    const std::string size[] = {"--width", std::to_string(WIDTH), "--height",
                                std::to_string(HEIGHT)};

    const Figures empty = Measure({argv[0], "--empty"}, seconds);
    const Figures idle = Measure({game, "--level", "7", "--seconds", limit, "--data-dir",
                                  data + "/idle", size[0], size[1], size[2], size[3]},
                                 seconds);
    const Figures bot = Measure({game, "--autoplay", "--seconds", limit, "--data-dir",
                                 data + "/bot", size[0], size[1], size[2], size[3]},
                                seconds);
    std::printf("%-6s %12s %10s %16s %10s   (%d x %d, %.0f s after %.0f s)\n", "", "CPU % core",
                "x empty", "peak memory MB", "x empty", WIDTH, HEIGHT, seconds, WARM_UP_SECONDS);
    const auto row = [&](const char* name, const Figures& f) {
        std::printf("%-6s %12.1f %10.2f %16.1f %10.2f\n", name, f.cpuPercent,
                    f.cpuPercent / empty.cpuPercent, f.peakMegabytes,
                    f.peakMegabytes / empty.peakMegabytes);
    };
    row("empty", empty);
    row("idle", idle);
    row("bot", bot);
    return empty.cpuPercent > 0 && idle.cpuPercent > 0 && bot.cpuPercent > 0 ? 0 : 1;
}
