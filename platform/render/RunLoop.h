#pragma once
// The game's frame loop, in a window under the real clock or headless under the virtual one
// (exact 1/60 s frames, so a run with the same touches plays the same). app/main.cpp fills the
// options from the command line; `startup` builds the first scene once the engine and the
// render target exist.

#include <functional>
#include <string>

namespace platform {

struct RunOptions {
    bool headless = false;
    int frames = -1;         ///< stop after this many frames (-1: no limit; headless: 120)
    float seconds = -1.0f;   ///< stop after this much game time (-1: no limit)
    std::string screenshot;  ///< PNG of the last frame
    std::string font;        ///< TTF file for all text
    std::string touches;     ///< touch script played from the first frame
    int width = 540;         ///< window points, or headless pixels
    int height = 960;
    /// Headless: draw every frame into the offscreen target, not only the first and the one
    /// captured by `screenshot` (game time then runs as fast as the simulation allows).
    bool drawEveryFrame = false;
    std::function<void()> startup;
};

/// Runs until the frame or time limit, until the game quits, or until SIGINT or SIGTERM arrives
/// (the frame in progress ends first). Returns the process exit code:
/// 0, or 2 when the window, the font or the touch script cannot be had (with one line saying
/// why).
int Run(const RunOptions& options);

}  // namespace platform
