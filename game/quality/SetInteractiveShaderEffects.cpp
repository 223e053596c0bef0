#include "game/quality/SetInteractiveShaderEffects.h"

#include "game/flow/Main.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/QualitySettings.h"
#include "platform/scene/Transform.h"

namespace game {

void SetInteractiveShaderEffects::Awake() {
    platform::Shader::SetGlobalTexture(GLOBAL_TEXTURE, rt);
    if (auto* camera = GetComponent<platform::Camera>())
        platform::Shader::SetGlobalFloat(GLOBAL_SIZE, camera->orthographicSize);
}

void SetInteractiveShaderEffects::Start() {
    // Awake ran inside AddComponent, before the scene handed over the texture.
    platform::Shader::SetGlobalTexture(GLOBAL_TEXTURE, rt);
    if (auto* camera = GetComponent<platform::Camera>())
        platform::Shader::SetGlobalFloat(GLOBAL_SIZE, camera->orthographicSize);
    Main::OnUpdate.Add([this] { Step(); }, this);
}

void SetInteractiveShaderEffects::OnDestroy() {
    Main::OnUpdate.RemoveOwner(this);
    // The water of the next scene must not read a texture that nobody draws any more.
    if (platform::Shader::GetGlobalTexture(GLOBAL_TEXTURE) == rt)
        platform::Shader::SetGlobalTexture(GLOBAL_TEXTURE, nullptr);
}

void SetInteractiveShaderEffects::Step() {
    // The lowest quality level draws calm water: the effect camera rests, and the water, finding
    // no texture, draws nothing over itself.
    const bool on = platform::QualitySettings::GetQualityLevel() > 0;
    if (auto* camera = GetComponent<platform::Camera>(); camera && camera->enabled() != on) {
        camera->SetEnabled(on);
        platform::Shader::SetGlobalTexture(GLOBAL_TEXTURE, on ? rt : nullptr);
    }
    if (!target)
        return;
    const glm::vec3 own = transform()->position();
    const glm::vec3 to = target->position();
    transform()->SetPosition({to.x, to.y, own.z});
    const glm::vec3 at = transform()->position();
    platform::Shader::SetGlobalVector(GLOBAL_POSITION, {at.x, at.y, at.z, 0.0f});
}

}  // namespace game
