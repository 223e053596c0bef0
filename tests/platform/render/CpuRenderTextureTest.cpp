// Textures the game reads back, drawn beside a GPU device: an OpenGL renderer without a screen
// (SDL's offscreen video driver), where such a camera draws on the CPU.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Sprites.h"
#include "platform/scene/Scene.h"
#include "tests/support/RenderFixture.h"

namespace platform {
namespace {

constexpr int LAYER_STIRS = 5;

class CpuRenderTextureTest : public RenderFixture {
  protected:
    void SetUp() override {
        if (const std::string why = OpenGl(64, 64); !why.empty())
            GTEST_SKIP() << why;
        auto* go = GameObject::Create("Camera");
        go->transform()->SetPosition({0, 0, -10});
        screenCamera = go->AddComponent<Camera>();
        screenCamera->orthographic = true;
        screenCamera->orthographicSize = 1.0f;
        screenCamera->backgroundColor = Color::Black();
    }

    /// A red square one unit wide at the origin, on `layer`.
    SpriteRenderer* RedSquare(int layer) {
        const std::uint32_t red[16] = {0xffff0000, 0xffff0000, 0xffff0000, 0xffff0000,
                                       0xffff0000, 0xffff0000, 0xffff0000, 0xffff0000,
                                       0xffff0000, 0xffff0000, 0xffff0000, 0xffff0000,
                                       0xffff0000, 0xffff0000, 0xffff0000, 0xffff0000};
        auto* go = GameObject::Create("Square");
        go->layer = layer;
        go->transform()->SetLocalScale(glm::vec3(25.0f));  // 4 pixels at 100 per unit
        auto* s = go->AddComponent<SpriteRenderer>();
        s->sprite = Sprites::FromPixels(4, 4, red);
        return s;
    }

    Camera* screenCamera = nullptr;
};

TEST_F(CpuRenderTextureTest, AReadableTextureHoldsWhatItsCameraSawEvenOfAPictureOnlyTheGpuHeld) {
    // First drawn on the screen alone, so that only the GPU holds the square's pixels.
    SpriteRenderer* square = RedSquare(LAYER_STIRS);
    Frame();
    EXPECT_GT(Renderer::ReadPixel(32, 32).r, 0.9f);

    auto rt = RenderTexture::Create(32, 32);
    rt->readable = true;
    auto* go = GameObject::Create("StirCamera");
    go->transform()->SetPosition({0, 0, -10});
    auto* stirs = go->AddComponent<Camera>();
    stirs->orthographic = true;
    stirs->orthographicSize = 1.0f;
    stirs->cullingMask = 1u << LAYER_STIRS;
    stirs->backgroundColor = Color::Clear();
    stirs->depth = -1.0f;
    stirs->targetTexture = rt;
    screenCamera->cullingMask = ~(1u << LAYER_STIRS);
    Frame();
    ASSERT_EQ(rt->pixels().size(), 32u * 32u);
    EXPECT_EQ(rt->PixelAt(16, 16), 0xffff0000u) << "the square covers the middle half";
    EXPECT_EQ(rt->PixelAt(2, 2), 0u) << "outside it the texture is cleared transparent";

    // Moved out of sight, the next frame's pixels no longer show it.
    square->transform()->SetPosition({5, 5, 0});
    Frame();
    EXPECT_EQ(rt->PixelAt(16, 16), 0u);

    // Shown on the screen, the texture shows what was drawn into it on the CPU.
    square->transform()->SetPosition({0, 0, 0});
    auto* shown = GameObject::Create("Shown");
    shown->transform()->SetPosition({0, 0, 1});
    shown->transform()->SetLocalScale(glm::vec3(100.0f / 32.0f * 2.0f));  // fills the view
    shown->AddComponent<SpriteRenderer>()->sprite = Sprites::FromTexture(rt);
    Frame();
    Frame();
    EXPECT_GT(Renderer::ReadPixel(32, 32).r, 0.9f);
    EXPECT_LT(Renderer::ReadPixel(4, 4).r, 0.1f);
}

}  // namespace
}  // namespace platform
