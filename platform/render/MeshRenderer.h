#pragma once
// Draws its object's MeshFilter mesh: vertex colours times the material's tint (or what the
// material's shader makes of them), textured when the material has a texture.

#include "platform/render/Material.h"
#include "platform/render/RendererComponent.h"

namespace platform {

class MeshRenderer final : public RendererComponent {
  public:
    /// Shared with every renderer that was given the same material.
    MaterialPtr sharedMaterial;
    /// This renderer's own material: a copy of the shared one, made on first use, so
    /// animating it leaves the others alone.
    Material& material();

    glm::vec3 SortPosition() const override;
    void Draw(render_detail::WorldPass& pass) override;

  private:
    bool ownsMaterial_ = false;
    std::vector<glm::vec3> cameraSpace_;
    std::vector<Vertex2D> screen_;
    std::vector<int> indices_;
};

}  // namespace platform
