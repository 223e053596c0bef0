// Start-up and memory of the real game: the executable is started as a child process and
// timed from the spawn to its log line "first frame drawn", written by the run loop once the
// first frame is rendered (and, in a window, presented). Under a display (xvfb-run -a -s
// "-screen 0 720x1280x24") the window variant runs too. Peak resident memory is the child's
// own high-water mark (ru_maxrss, the same as VmHWM) over a headless run of 3600 frames of
// the game scene. The synthesiser's costs are measured in-process next to them.
//   build/release/bench/startup_bench
//   xvfb-run -a -s "-screen 0 720x1280x24" build/release/bench/startup_bench
// DRAINFALL_APP=/path/to/drainfall times another build of the game instead (it must write the
// same log line).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/audio/SoundRecipes.h"

extern char** environ;

namespace {

// Each child gets the same fresh folder for its saved progress, made once per bench run.
const std::string& DataDir() {
    static const std::string dir = [] {
        char pattern[] = "/tmp/drainfall-startup-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return dir;
}

struct ChildRun {
    double firstFrameSeconds = -1;  // from spawn to the log line; -1 when it never came
    long peakKilobytes = 0;
    int status = -1;
};

ChildRun RunGame(std::vector<std::string> args) {
    ChildRun run;
    const char* app = std::getenv("DRAINFALL_APP");
    args.insert(args.begin(), app && *app ? app : DRAINFALL_APP);
    args.insert(args.end(), {"--data-dir", DataDir()});
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", 0, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return run;
    }
    // Reads stderr to its end, so that a chatty child never blocks on a full pipe.
    FILE* err = fdopen(pipeFds[0], "r");
    std::array<char, 1024> line{};
    while (err && std::fgets(line.data(), static_cast<int>(line.size()), err)) {
        if (run.firstFrameSeconds < 0 &&
            std::string(line.data()).find("first frame drawn") != std::string::npos) {
            run.firstFrameSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    }
    if (err)
        std::fclose(err);
    rusage usage{};
    wait4(pid, &run.status, 0, &usage);
    run.peakKilobytes = usage.ru_maxrss;
    return run;
}

void StartUp(benchmark::State& state, const std::vector<std::string>& args) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    RunGame(args);  // the first run creates the saved progress; later ones start as players do
    long peak = 0;
    for (auto _ : state) {
        const ChildRun run = RunGame(args);
        if (run.firstFrameSeconds < 0 || run.status != 0) {
            state.SkipWithError("the game did not draw a frame and exit cleanly");
            return;
        }
        state.SetIterationTime(run.firstFrameSeconds);
        peak = std::max(peak, run.peakKilobytes);
    }
    state.counters["peakRssMB"] = static_cast<double>(peak) / 1024.0;
}

void BM_StartUpToFirstFrameHeadless(benchmark::State& state) {
    StartUp(state, {"--headless", "--frames", "1"});
}
BENCHMARK(BM_StartUpToFirstFrameHeadless)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_StartUpToFirstFrameWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run -a -s \"-screen 0 720x1280x24\"");
        return;
    }
    StartUp(state, {"--frames", "1"});
}
BENCHMARK(BM_StartUpToFirstFrameWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The whole headless run is timed; the counter is what the memory budget is about.
void BM_PeakMemoryHeadless3600Frames(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    long peak = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const ChildRun run = RunGame({"--headless", "--frames", "3600"});
        if (run.status != 0) {
            state.SkipWithError("the game did not exit cleanly");
            return;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        peak = std::max(peak, run.peakKilobytes);
    }
    state.counters["peakRssMB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_PeakMemoryHeadless3600Frames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// What the game's sound manager asks the synthesiser for, made on the calling thread.
void BM_SynthesiseTheGamesEffects(benchmark::State& state) {
    using game::SoundRecipe;
    for (auto _ : state) {
        for (SoundRecipe s : {SoundRecipe::Click, SoundRecipe::Whoosh, SoundRecipe::Lose,
                              SoundRecipe::Win, SoundRecipe::HitFence, SoundRecipe::Splash,
                              SoundRecipe::Highlight, SoundRecipe::Star})
            benchmark::DoNotOptimize(game::SoundRecipes::Make(s));
        for (SoundRecipe s : {SoundRecipe::Pop, SoundRecipe::Bonus, SoundRecipe::Slice})
            for (int v = 0; v < 3; ++v)
                benchmark::DoNotOptimize(game::SoundRecipes::Make(s, v));
    }
}
BENCHMARK(BM_SynthesiseTheGamesEffects)->Unit(benchmark::kMillisecond);

void BM_SynthesiseTheMusicLoop(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(game::SoundRecipes::Make(game::SoundRecipe::MusicLoop));
}
BENCHMARK(BM_SynthesiseTheMusicLoop)->Unit(benchmark::kMillisecond);

// Building the template from background clips: what the game's first frame pays for sound.
void BM_AskForEveryClipInTheBackground(benchmark::State& state) {
    using game::SoundRecipe;
    for (auto _ : state) {
        std::vector<platform::AudioClipPtr> clips;
        for (SoundRecipe s : game::SoundRecipes::ALL)
            clips.push_back(game::SoundRecipes::MakeInBackground(s));
        benchmark::DoNotOptimize(clips.data());
        state.PauseTiming();
        platform::AudioClip::FinishBackgroundWork();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AskForEveryClipInTheBackground)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
