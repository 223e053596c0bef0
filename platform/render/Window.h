#pragma once
// The desktop window: portrait by default, resizable, high-DPI aware, drawn by SDL's OpenGL
// renderer. Its event pump turns focus changes into Application::isFocused and the components'
// focus moment, a close into Application::Quit, and mouse and finger events into pointer events
// for the input module (the mouse is finger 0; SDL's own mouse/touch mirroring is off so no
// press arrives twice).

#include <string>

namespace platform {

struct WindowOptions {
    std::string title = "Drainfall";
    int width = 540;  ///< window points; the frame has more pixels on high-DPI screens
    int height = 960;
    bool resizable = true;
};

class Window final {
  public:
    /// Why no window can open here ("" when a display looks available).
    static std::string DisplayProblem();
    /// Opens the window and makes its renderer the render target. False (logged) on failure.
    static bool Open(const WindowOptions& options = {});
    static void Close();
    static bool IsOpen();
    /// Handles the waiting window and input events.
    static void PumpEvents();
    /// Vsync when Application::targetFrameRate is -1 or 0; otherwise the run loop waits.
    static void UpdateVsync();
};

}  // namespace platform
