#pragma once
// Base of everything the cameras draw in the world: meshes, sprites, text labels, lines and
// particles. Each frame every camera sorts the enabled renderers of its layers by sortingOrder,
// then by distance (far first), then by the order they were enabled, and draws them in turn.

#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace platform {

namespace render_detail {
class WorldPass;
}

class RendererComponent : public Behaviour {
  public:
    /// Higher draws later (over lower), whatever the distance.
    int sortingOrder = 0;

    /// Enabled renderers, in the order they were enabled.
    static const std::vector<RendererComponent*>& all();

    /// The world point whose distance from the camera orders this renderer.
    virtual glm::vec3 SortPosition() const;
    /// Draws into the pass's target through its camera. Called by the renderer only.
    virtual void Draw(render_detail::WorldPass& pass) = 0;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
