/*
 * Adds balls to the level after a short wait, in a coroutine that SpawnAt starts.
 */
#include "game/actors/WaterSpawner.h"

#include "game/core/GameData.h"
#include "game/level/MeshExtensions.h"
#include "platform/base/Mathf.h"
#include "platform/render/MeshFilter.h"

namespace game {

void WaterSpawner::SpawnAt(platform::MeshFilter* dissolveArea) {
    StartCoroutine(Spawn(dissolveArea));
}

platform::Routine WaterSpawner::Spawn(platform::Ref<platform::MeshFilter> dissolveArea) {
    co_await platform::WaitForSeconds{SPAWN_DELAY_SECONDS};
    // Tested after the wait, since the area may be gone by then.
    if (!dissolveArea)
        co_return;
    // An area of 8 gives 5.2, so 5 balls.
    GameData::balls += platform::Mathf::RoundToInt(MeshExtensions::GetArea(dissolveArea.get()) *
                                                   BALLS_PER_UNIT_AREA);
}

}  // namespace game
