/*
 * Uses the object's own active flag as the record of contact, so a second contact gives no second
 * pulse.
 */
#include "game/actors/PlantSeed.h"

#include "platform/scene/GameObject.h"
#include "platform/services/Haptics.h"

namespace game {

void PlantSeed::OnTriggerEnter2D(platform::Collider2D* /*other*/) {
    if (!gameObject()->activeSelf())
        return;
    gameObject()->SetActive(false);
    platform::Haptics::Medium();
}

}  // namespace game
