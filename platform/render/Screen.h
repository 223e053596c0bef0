#pragma once
// The render target's size. In a window it follows the window's drawable size (in pixels, so
// high-DPI screens count every pixel) unless a resolution was set; headless it is the offscreen
// surface's size. Before either exists it is the portrait reference screen, 1080 × 1920.
// Input is told every new size (Input::SetScreenSize), since scripted touches are given in
// fractions of the screen; the input layer itself knows nothing of the renderer.

namespace platform {

class Screen final {
  public:
    static int width() { return width_; }
    static int height() { return height_; }
    /// Dots per inch of the display (96 when unknown or headless).
    static float dpi() { return dpi_; }
    /// Renders the frame at w × h pixels. In a window the frame is scaled to the window;
    /// headless the offscreen surface is remade at that size. `fullScreen` is accepted for
    /// compatibility (a desktop window stays a window).
    static void SetResolution(int width, int height, bool fullScreen = false);
    /// True after SetResolution until the window size is taken again (ClearResolution).
    static bool hasCustomResolution() { return custom_; }
    static void ClearResolution();

    // Set by the window and the offscreen target.
    static void SetTargetSize(int width, int height);
    static void SetDpi(float dpi) { dpi_ = dpi; }
    static void ResetForTests();

  private:
    static inline int width_ = 1080;
    static inline int height_ = 1920;
    static inline float dpi_ = 96.0f;
    static inline bool custom_ = false;
};

}  // namespace platform
