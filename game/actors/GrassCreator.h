#pragma once
// Grass for an area a cut has drained: GrowInside starts growing 0.1 s later. The growing places
// nothing itself; the scene dresses the pool's edge with its grass templates (see the game
// scene's decorations).

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Resources.h"
#include "platform/time/Coroutine.h"

namespace platform {
class MeshFilter;
}  // namespace platform

namespace game {

class GrassCreator final : public platform::Behaviour {
  public:
    static constexpr float GROW_DELAY_SECONDS = 0.1f;

    std::vector<platform::Template> bigObjects;
    std::vector<platform::Template> smallObjects;

    void GrowInside(platform::MeshFilter* dissolveArea);

  private:
    platform::Routine Grow(platform::Ref<platform::MeshFilter> dissolveArea);
};

}  // namespace game
