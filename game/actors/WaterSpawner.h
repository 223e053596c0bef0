#pragma once
// Water for an area a cut has drained: 0.01 s after SpawnAt, the area's size times 0.65
// (rounded, halves to even) joins the level's balls (GameData::balls). Its templates are for
// drops and seeds that a scene may place; the spawning itself places none.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Resources.h"
#include "platform/time/Coroutine.h"

namespace platform {
class MeshFilter;
}  // namespace platform

namespace game {

class WaterSpawner final : public platform::Behaviour {
  public:
    static constexpr float SPAWN_DELAY_SECONDS = 0.01f;
    static constexpr float BALLS_PER_UNIT_AREA = 0.65f;

    platform::Template waterDrop_prefab;
    platform::Template seed_prefab;

    /// Starts the spawning over the mesh `dissolveArea` holds (its mesh is read when it runs).
    void SpawnAt(platform::MeshFilter* dissolveArea);

  private:
    platform::Routine Spawn(platform::Ref<platform::MeshFilter> dissolveArea);
};

}  // namespace game
