#pragma once
// A small offscreen scene for render tests: an engine with the render system, a software target
// of the asked size, and helpers to look at the frame.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"

namespace platform {

class RenderFixture : public ::testing::Test {
  protected:
    void Open(int width, int height) {
        ASSERT_TRUE(Renderer::InitOffscreen(width, height));
        engine.System<Renderer>();
    }
    void TearDown() override { Renderer::Shutdown(); }
    void Frame() { engine.Step(1.0f / 60.0f); }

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

    Engine engine;
};

}  // namespace platform
