// The water's effect camera: what it tells the water through the shader globals, how it follows
// the view, and that it lets go of the per-frame hook when its scene goes.

#include <gtest/gtest.h>

#include "game/flow/Main.h"
#include "game/quality/SetInteractiveShaderEffects.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace {

using game::SetInteractiveShaderEffects;
using platform::Shader;

// Runs the effect component on a bare engine without the game's main object, so the per-frame hook
// is raised by the fixture.
class WaterEffectsTest : public ::testing::Test {
  protected:
    SetInteractiveShaderEffects* Make() {
        auto* go = platform::GameObject::Create("EffectCamera");
        // The height of -30 differs from that of the followed view, -67, which lets a test tell
        // following across the plane from copying the whole position.
        go->transform()->SetPosition({1.0f, 2.0f, -30.0f});
        auto* camera = go->AddComponent<platform::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 12.5f;
        auto* effects = go->AddComponent<SetInteractiveShaderEffects>();
        effects->rt = rt;
        return effects;
    }
    // The step comes first so that a new component has started and subscribed before the hook is
    // raised.
    void Frame() {
        engine.Step(1.0f / 60);
        game::Main::OnUpdate.Invoke();
    }

    platform::Engine engine;
    // The fixture holds its own reference, so when the global texture becomes null the component
    // has let go of it; the texture itself still exists.
    std::shared_ptr<platform::RenderTexture> rt = platform::RenderTexture::Create(64, 64);
};

TEST_F(WaterEffectsTest, TheGlobalsTellTheWaterWhereTheEffectCameraLooks) {
    platform::QualitySettings::SetQualityLevel(2);
    SetInteractiveShaderEffects* effects = Make();
    auto* followed = platform::GameObject::Create("View");
    followed->transform()->SetPosition({4.0f, -9.0f, -67.0f});
    effects->target = followed->transform();
    Frame();
    EXPECT_EQ(Shader::GetGlobalTexture("_WGlobalEffectRT"), rt);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_WOrthographicCamSize"), 12.5f);
    // Across the pool plane with the view; its own height above the pool stays.
    EXPECT_EQ(effects->transform()->position(), glm::vec3(4.0f, -9.0f, -30.0f));
    EXPECT_EQ(Shader::GetGlobalVector("_WPosition"), glm::vec4(4.0f, -9.0f, -30.0f, 0.0f));

    // A second position shows that the global is written on each frame and not once at the start.
    followed->transform()->SetPosition({-3.0f, 5.0f, -67.0f});
    Frame();
    EXPECT_EQ(Shader::GetGlobalVector("_WPosition"), glm::vec4(-3.0f, 5.0f, -30.0f, 0.0f));
}

TEST_F(WaterEffectsTest, WithoutATargetItStaysAndTheLowestQualityRestsIt) {
    // Level 1 still runs the effect; the camera is switched off at level 0 alone, and the water
    // then gets no texture at all.
    platform::QualitySettings::SetQualityLevel(1);
    SetInteractiveShaderEffects* effects = Make();
    Frame();
    EXPECT_EQ(effects->transform()->position(), glm::vec3(1.0f, 2.0f, -30.0f));
    EXPECT_TRUE(effects->GetComponent<platform::Camera>()->enabled());

    platform::QualitySettings::SetQualityLevel(0);
    Frame();
    EXPECT_FALSE(effects->GetComponent<platform::Camera>()->enabled());
    EXPECT_EQ(Shader::GetGlobalTexture("_WGlobalEffectRT"), nullptr);
}

TEST_F(WaterEffectsTest, ItsSceneGoingTakesItOffTheFrameHookAndTheWaterOffItsTexture) {
    SetInteractiveShaderEffects* effects = Make();
    Frame();
    platform::Destroy(effects->gameObject());
    // A step of zero length completes the destruction without moving time on.
    engine.Step(0.0f);
    Frame();  // would reach the destroyed component if it were still subscribed
    EXPECT_EQ(Shader::GetGlobalTexture("_WGlobalEffectRT"), nullptr);
}

}  // namespace
