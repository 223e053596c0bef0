#include "platform/render/RunLoop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Device.h"
#include "platform/render/Fonts.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/Engine.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

constexpr float VIRTUAL_FRAME_SECONDS = 1.0f / 60.0f;

double Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Sleeps to the frame's end. The system's sleep wakes within a few tens of microseconds of
// the time asked for, so there is no need to spin the last millisecond (a spin costs a
// sixteenth of a core at 60 frames a second).
void SleepUntil(double deadline) {
    const double left = deadline - Now();
    if (left > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

// SIGINT (Ctrl-C) and SIGTERM (`kill`, `timeout`) end the run after the frame in progress, in
// both modes, so that the caller saves what is pending; a second signal ends the process at
// once, as usual.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int signal) {
    stopSignal = signal;
}

class StopSignals final {
  public:
    StopSignals() {
        stopSignal = 0;
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(SIGINT, &action, &previousInt_);
        sigaction(SIGTERM, &action, &previousTerm_);
    }
    ~StopSignals() {
        sigaction(SIGINT, &previousInt_, nullptr);
        sigaction(SIGTERM, &previousTerm_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

  private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};

}  // namespace

int Run(const RunOptions& options) {
    const double runStart = Now();
    if (!options.headless) {
        if (const std::string problem = Window::DisplayProblem(); !problem.empty()) {
            std::fprintf(stderr, "drainfall: %s; run with --headless to play without a window\n",
                         problem.c_str());
            return 2;
        }
    }
    if (!options.font.empty() && !Fonts::SetPath(options.font))
        return 2;

    Engine engine;
    engine.System<Renderer>();
    if (options.headless) {
        if (!Renderer::InitOffscreen(options.width, options.height))
            return 2;
    } else if (!Window::Open({"Drainfall", options.width, options.height, true})) {
        std::fprintf(stderr,
                     "drainfall: cannot open a window; run with --headless to play "
                     "without one\n");
        return 2;
    }
    if (!options.touches.empty() && !Input::LoadScript(options.touches)) {
        Renderer::Shutdown();
        Window::Close();
        return 2;
    }
    if (options.startup)
        options.startup();

    const StopSignals stopSignals;
    int frames = options.frames;
    if (frames < 0 && options.seconds < 0 && options.headless)
        frames = 120;
    long frame = 0;
    double last = Now();
    double windowFrameSum = 0;
    while (!Application::QuitRequested()) {
        const bool lastByFrames = frames >= 0 && frame + 1 >= frames;
        const bool lastBySeconds =
            options.seconds >= 0 &&
            Time::timeAsDouble() + VIRTUAL_FRAME_SECONDS >= options.seconds - 1e-6;
        if (!options.screenshot.empty() && (lastByFrames || (options.headless && lastBySeconds)))
            Renderer::CaptureNextFrame(options.screenshot);
        if (options.headless) {
            // Headless, only the first frame (so the drawing path always runs) and captured
            // frames are drawn, unless every frame is asked for.
            Renderer::SetDrawEveryFrame(options.drawEveryFrame || frame == 0);
            engine.Step(VIRTUAL_FRAME_SECONDS);
        } else {
            Window::PumpEvents();
            Window::UpdateVsync();
            const double now = Now();
            const float dt = static_cast<float>(std::clamp(now - last, 0.0, 0.25));
            last = now;
            const double begin = Now();
            engine.Step(dt);
            windowFrameSum += Now() - begin - Renderer::LastPresentWait();
            if (Application::targetFrameRate > 0)
                SleepUntil(now + 1.0 / Application::targetFrameRate);
        }
        ++frame;
        // Start-up benchmarks wait for this line (bench/StartupBench.cpp).
        if (frame == 1)
            Log::InfoF("drainfall: first frame drawn {:.1f} ms after the run began",
                       1000.0 * (Now() - runStart));
        if (frames >= 0 && frame >= frames)
            break;
        if (options.seconds >= 0 && Time::timeAsDouble() >= options.seconds - 1e-6)
            break;
        if (stopSignal != 0) {
            Log::InfoF("drainfall: stopped by {}", stopSignal == SIGINT ? "SIGINT" : "SIGTERM");
            break;
        }
    }
    if (!options.headless && frame > 0)
        Log::InfoF("drainfall: {} frames, {:.2f} ms of work per frame ({})", frame,
                   1000.0 * windowFrameSum / static_cast<double>(frame), Renderer::DriverName());
    else
        Log::InfoF("drainfall: ran {} frames", frame);
    Renderer::SetDrawEveryFrame(true);
    render_detail::ForgetDeviceOnlyPictures();
    Renderer::Shutdown();
    Window::Close();
    return 0;
}

}  // namespace platform
