#pragma once
// A small offscreen scene for render tests: an engine with the render system, a software target
// of the asked size (or an OpenGL window without a screen), and helpers to look at the frame.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/Device.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"
#include "platform/scene/Scene.h"

namespace platform {

class RenderFixture : public ::testing::Test {
  protected:
    void Open(int width, int height) {
        ASSERT_TRUE(Renderer::InitOffscreen(width, height));
        engine.System<Renderer>();
    }
    /// Opens a `width` x `height` window with the OpenGL renderer on SDL's offscreen video
    /// driver; returns why it cannot (the test is then skipped), or nothing.
    std::string OpenGl(int width, int height) {
#if defined(__SANITIZE_ADDRESS__)
        // SDL unloads the GL driver before the leak check runs, so the driver's own allocations
        // cannot be told from ours.
        return "the GL driver is not loaded under the address sanitizer";
#endif
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        gl_ = true;
        if (!Window::Open({"test", width, height, false}) || Renderer::DriverName() != "opengl")
            return "no OpenGL renderer here";
        engine.System<Renderer>();
        return {};
    }
    void TearDown() override {
        if (gl_) {
            Window::Close();
            unsetenv("SDL_VIDEODRIVER");
        } else {
            Renderer::Shutdown();
        }
    }
    void Frame() {
        engine.Step(1.0f / 60.0f);
    }

    static bool Near(Color a, Color b, float tolerance = 0.02f) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }
    /// Pixels in the rectangle (bottom-left origin) that differ from `background`.
    static int InkIn(int x0, int y0, int w, int h, Color background) {
        int ink = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if (!Near(Renderer::ReadPixel(x, y), background, 0.1f))
                    ++ink;
        return ink;
    }

    /// The frame's pixels in 0xRRGGBB, row by row from the bottom left.
    static std::vector<std::uint32_t> Rgb(int width, int height) {
        std::vector<std::uint32_t> pixels;
        pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Color c = Renderer::ReadPixel(x, y);
                pixels.push_back(render_detail::Channel(c.r) << 16 |
                                 render_detail::Channel(c.g) << 8 | render_detail::Channel(c.b));
            }
        return pixels;
    }

    Engine engine;

  private:
    bool gl_ = false;
};

}  // namespace platform
