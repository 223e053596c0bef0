#pragma once
// The effect camera of the water: an orthographic camera over the pool that draws only what
// stirs the water (fish wakes, the rings of a cut) into a small texture. The water's drawing
// reads that texture where it lies in the world, through three shader globals: the texture
// ("_WGlobalEffectRT"), the camera's half height ("_WOrthographicCamSize") and its position
// ("_WPosition"). The camera follows its target across the pool plane each frame (x and y: the
// pool lies in the x-y plane here, and z, the height above it, stays its own). At the lowest
// quality level the effect camera rests and the water stays calm.

#include "platform/render/RenderTexture.h"
#include "platform/scene/Component.h"

namespace game {

class SetInteractiveShaderEffects final : public platform::Behaviour {
  public:
    static constexpr const char* GLOBAL_TEXTURE = "_WGlobalEffectRT";
    static constexpr const char* GLOBAL_SIZE = "_WOrthographicCamSize";
    static constexpr const char* GLOBAL_POSITION = "_WPosition";

    /// The effect texture (the camera on this object draws into it).
    std::shared_ptr<platform::RenderTexture> rt;
    /// What the effect camera follows (may be empty: it stays where it is).
    platform::Ref<platform::Transform> target;

    /// Follows the target and publishes the camera's position. Called through Main::OnUpdate.
    void Step();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace game
