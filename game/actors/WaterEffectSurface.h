#pragma once
// The water's reaction to what moves in it, drawn over the pool: a grid laid over the square the
// water's effect camera sees ("_WPosition", "_WOrthographicCamSize"), each of its corners as
// bright as the effect texture ("_WGlobalEffectRT") is opaque there, and clipped to the pool.
// Only the cells something stirs are drawn, so calm water costs nothing to fill: the software
// renderer pays for every pixel, and the wakes and rings cover a small share of the pool.

#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace platform {
class MeshFilter;
}  // namespace platform

namespace game {

class LevelCreator;

class WaterEffectSurface final : public platform::Behaviour {
  public:
    /// Cells of the grid along each side of the effect camera's square.
    static constexpr int CELLS = 40;
    /// Below this strength (0..1) a corner counts as calm.
    static constexpr float CALM = 0.03f;
    /// How white the strongest stir paints the water (alpha of the highlight).
    static constexpr float HIGHLIGHT = 0.6f;

    /// The pool in play, whose outline clips the surface.
    platform::Ref<LevelCreator> levelCreator;
    /// The holder of the surface's mesh, rebuilt every frame.
    platform::Ref<platform::MeshFilter> meshFilter;

  protected:
    void LateUpdate() override;

  private:
    std::vector<float> _strength;
};

}  // namespace game
