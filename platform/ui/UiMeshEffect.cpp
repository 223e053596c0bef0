/*
 * Gathers the mesh effects on an object that are active, enabled and not destroyed, keeping the
 * order GetComponents gives.
 */
#include "platform/ui/UiMeshEffect.h"

#include "platform/scene/GameObject.h"

namespace platform {

std::vector<const UiMeshEffect*> UiMeshEffect::ActiveOn(const GameObject& object) {
    std::vector<const UiMeshEffect*> out;
    for (UiMeshEffect* effect : object.GetComponents<UiMeshEffect>())
        if (effect->isActiveAndEnabled() && !effect->IsDestroyed())
            out.push_back(effect);
    return out;
}

}  // namespace platform
