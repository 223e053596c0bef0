#pragma once
// Base of everything the cameras draw in the world: meshes, sprites, text labels, lines and
// particles. Each frame every camera sorts the enabled renderers of its layers by sortingOrder,
// then by distance (far first), then by the order they were enabled, and draws them in turn.

#include <cstddef>
#include <cstdint>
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

    /// Enabled renderers, in no set order (a renderer that leaves takes the last one's place);
    /// enableOrder() tells the order they were enabled.
    static const std::vector<RendererComponent*>& all();
    /// Grows with every enabling: a later-enabled renderer has a larger number.
    std::uint64_t enableOrder() const { return enableOrder_; }

    /// The world point whose distance from the camera orders this renderer.
    virtual glm::vec3 SortPosition() const;
    /// Draws into the pass's target through its camera. Called by the renderer only.
    virtual void Draw(render_detail::WorldPass& pass) = 0;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::uint64_t enableOrder_ = 0;
    std::size_t registrySlot_ = 0;  // place in all() while enabled
};

}  // namespace platform
