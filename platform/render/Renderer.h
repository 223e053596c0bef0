#pragma once
// The render system: at the end of every frame it draws each camera's view (render-texture
// cameras first, then the screen's in increasing depth), then the screen-space draw list over
// them, and presents the frame. The target is the window (see Window) or, headless, an
// offscreen surface drawn by SDL's software renderer, whose frames are the same on every run.
//
// Systems that fill the draw list in their own Render phase must order themselves before this
// one (Order() below 1000).

#include <string>

#include "platform/base/Color.h"
#include "platform/scene/Engine.h"

namespace platform {

struct RenderStats {
    int geometryCalls = 0;  ///< SDL_RenderGeometry calls
    int copyCalls = 0;      ///< pre-tinted sprite copies
    int triangles = 0;
    int renderersDrawn = 0;
};

class Renderer final : public EngineSystem {
  public:
    int Order() const override { return 1000; }
    void Render() override;

    /// Headless target: an offscreen surface of w × h pixels and the software renderer.
    /// Replaces any earlier target. The Screen takes its size.
    static bool InitOffscreen(int width, int height);
    /// Releases the target (window renderer or offscreen surface).
    static void Shutdown();
    static bool IsReady();
    static bool IsOffscreen();
    /// The SDL render driver in use ("software", "opengl"), or "" without a target.
    static std::string DriverName();

    /// Draws the cameras and the draw list into the target now (the frame's Render does this).
    static void RenderFrame();
    /// Shows the drawn frame in the window (nothing headless).
    static void Present();
    /// Seconds the last Present spent waiting for the window's swap, after the frame's drawing
    /// commands had gone out (0 headless): time that is not the frame's work.
    static double LastPresentWait();
    /// The colour of one pixel of the last drawn frame; (0, 0) is the bottom-left pixel.
    static Color ReadPixel(int x, int y);
    /// Writes the last drawn frame as PNG; false (logged) on failure.
    static bool SaveScreenshot(const std::string& path);
    /// Writes the frame that the next Render draws, before it is presented.
    static void CaptureNextFrame(const std::string& path);
    /// Off: frames are drawn only when one is to be captured (headless runs, where nobody
    /// looks at the others); the frame's draw list is dropped unseen. On by default.
    static void SetDrawEveryFrame(bool draw);
    /// Whether this frame's drawing will be shown (or captured); frames that are not may skip
    /// building what they would draw.
    static bool DrawsThisFrame();

    static RenderStats LastFrameStats();
};

}  // namespace platform
