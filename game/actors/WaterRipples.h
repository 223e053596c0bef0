#pragma once
// Rings on the water along each cut: when the level builder reports a cut, a ring is emitted at
// even steps along the line into the water's effect layer, where the effect camera sees them and
// the water brightens under them as they spread and fade.

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace platform {
class ParticleSystem;
}  // namespace platform

namespace game {

class LevelCreator;

class WaterRipples final : public platform::Behaviour {
  public:
    /// Distance between two rings along the line, units.
    static constexpr float SPACING = 2.0f;

    platform::Ref<LevelCreator> levelCreator;
    /// The rings, on the effect layer (world space, emitted one at a time).
    platform::Ref<platform::ParticleSystem> rings;

    /// Rings along the line from `from` to `to`.
    void RippleAlong(glm::vec3 from, glm::vec3 to);

  protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace game
