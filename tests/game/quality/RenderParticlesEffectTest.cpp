// Particles drawn into the interface: the effect's camera draws them into its own texture, an
// interface image shows it, and the texture goes with the effect, however often its scene is
// loaded again while the image stays.

#include <gtest/gtest.h>

#include <memory>

#include "game/quality/RenderParticlesEffect.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

using game::RenderParticlesEffect;

constexpr int LAYER_PARTICLES = 25;

// Draws for real into an offscreen target, because the tests read pixels back. The engine is a
// member, so it exists before SetUp and is destroyed after TearDown has shut the renderer down.
class RenderParticlesEffectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here makes the test framework skip the test body, so no test runs on a
        // renderer that did not start.
        ASSERT_TRUE(platform::Renderer::InitOffscreen(108, 192));
        engine.System<platform::Renderer>();
    }
    void TearDown() override { platform::Renderer::Shutdown(); }

    /// A camera with the effect, looking at a burst of particles on their own layer.
    static RenderParticlesEffect* Build(platform::Image* image) {
        auto* go = platform::GameObject::Create("ParticlesCamera");
        go->transform()->SetPosition({500, 0, -10});
        auto* camera = go->AddComponent<platform::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 2;
        // Just the bit of the particle layer, so nothing from the interface or other layers gets
        // into the texture.
        camera->cullingMask = 1u << LAYER_PARTICLES;
        camera->backgroundColor = platform::Color::Clear();
        auto* effect = go->AddComponent<RenderParticlesEffect>();
        // Set before the first frame; the texture is expected in exactly this size, 64 by 32.
        effect->imageResolution = {64, 32};
        effect->targetImage = image;
        auto* burst = platform::GameObject::Create("Burst", go->transform());
        burst->layer = LAYER_PARTICLES;
        // Ten units in front of the camera, which stands at z -10, and centred in its view.
        burst->transform()->SetLocalPosition({0, 0, 10});
        auto* particles = burst->AddComponent<platform::ParticleSystem>();
        // Without speed all eight particles stay at the centre, which keeps the corner pixel
        // empty, and five seconds of life outlast the few frames a test runs.
        particles->startSpeed = {0.0f, 0.0f};
        particles->startSize = {1.0f, 1.0f};
        particles->startLifetime = {5.0f, 5.0f};
        particles->bursts = {{0.0f, 8}};
        return effect;
    }

    platform::Engine engine;
};

TEST_F(RenderParticlesEffectTest, ItsCameraDrawsTheParticlesIntoTheTextureTheImageShows) {
    auto* canvas = platform::Canvas::Create("Canvas");
    auto* image = platform::RectTransform::Create("Stars", canvas->transform())
                      ->gameObject()
                      ->AddComponent<platform::Image>();
    RenderParticlesEffect* effect = Build(image);
    engine.RunFrames(3);
    auto* camera = effect->GetComponent<platform::Camera>();
    ASSERT_NE(effect->renderTexture, nullptr);
    EXPECT_EQ(effect->renderTexture->width(), 64);
    EXPECT_EQ(effect->renderTexture->height(), 32);
    EXPECT_EQ(effect->renderTexture->depth(), 32);
    EXPECT_EQ(camera->targetTexture, effect->renderTexture);
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->texture, effect->renderTexture);

    // Pixels can be read back only from a frame drawn after this is set, hence the extra frame.
    effect->renderTexture->readable = true;
    engine.RunFrames(1);
    // The shift leaves the top byte, the alpha value. Pixel (32, 16) is the middle of the 64 by 32
    // texture, and the camera clears to a transparent background.
    EXPECT_GT(effect->renderTexture->PixelAt(32, 16) >> 24, 0u) << "a particle at the centre";
    EXPECT_EQ(effect->renderTexture->PixelAt(0, 0) >> 24, 0u) << "clear around it";
}

TEST_F(RenderParticlesEffectTest, ReloadingItsSceneFreesEachTextureWhileTheImageStays) {
    auto* canvas = platform::Canvas::Create("Screens");
    // The image has to outlive the scene loads. The scene builder below also captures its plain
    // pointer, which stays valid for that reason.
    platform::DontDestroyOnLoad(canvas->gameObject());
    auto* image = platform::RectTransform::Create("Stars", canvas->transform())
                      ->gameObject()
                      ->AddComponent<platform::Image>();
    platform::SceneManager::RegisterScene("Particles", [image] { Build(image); });

    // Watches the last texture without keeping it alive. It is empty on the first pass and so
    // counts as expired there; the check has force from the second load on.
    std::weak_ptr<platform::RenderTexture> previous;
    for (int load = 0; load < 3; ++load) {
        SCOPED_TRACE(load);
        platform::SceneManager::LoadScene("Particles");
        engine.RunFrames(2);
        EXPECT_TRUE(previous.expired()) << "the texture of the scene before is gone";
        ASSERT_NE(image->sprite, nullptr);
        // A strong reference, but local to the pass. It is released before the next load,
        // otherwise it would keep the old texture alive and the expiry check would fail.
        std::shared_ptr<platform::Texture> shown = image->sprite->texture;
        ASSERT_NE(shown, nullptr);
        // The last camera in the list is taken as the one of the scene just loaded.
        auto* camera = platform::Camera::allCameras().back();
        EXPECT_EQ(camera->targetTexture, shown);
        previous = std::dynamic_pointer_cast<platform::RenderTexture>(shown);
    }
    // The image keeps nothing of an effect that has gone.
    platform::Destroy(platform::Camera::allCameras().back()->gameObject());
    engine.RunFrames(1);
    EXPECT_TRUE(previous.expired());
    // The sprite must be cleared too, because it holds the texture and the surviving image would
    // otherwise keep it alive.
    EXPECT_EQ(image->sprite, nullptr);
}

}  // namespace
