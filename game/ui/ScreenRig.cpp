/*
 * Destroys the separately placed rig together with this component, if it still exists.
 */
#include "game/ui/ScreenRig.h"

#include "platform/scene/GameObject.h"

namespace game {

void ScreenRig::OnDestroy() {
    if (platform::GameObject* go = rig.get())
        platform::Destroy(go);
}

}  // namespace game
