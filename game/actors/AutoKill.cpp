/*
 * Removes the whole game object, not just this component.
 */
#include "game/actors/AutoKill.h"

#include "platform/scene/GameObject.h"

namespace game {

void AutoKill::Kill() {
    platform::Destroy(gameObject());
}

}  // namespace game
