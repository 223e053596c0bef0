#pragma once
// Particles shown in the interface: a camera (this object's, unless another is given) draws
// the particles in front of it into a texture of its own, and an interface image shows that
// texture, so a burst can sit between two interface layers. The texture is made when the
// component wakes and let go when it is destroyed: the camera and the image stop pointing at
// it, whichever of them outlives the effect (a screen that survives the scene, say), so a
// scene that is loaded again and again never piles up textures.

#include <memory>

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"

namespace platform {
class Camera;
class Image;
class RenderTexture;
}  // namespace platform

namespace game {

class RenderParticlesEffect final : public platform::Behaviour {
  public:
    /// The camera that draws the particles; this object's camera when empty.
    platform::Ref<platform::Camera> particlesCamera;
    /// The texture's size in pixels.
    glm::ivec2 imageResolution{256, 256};
    /// The interface image that shows the texture.
    platform::Ref<platform::Image> targetImage;
    /// Made when the component wakes.
    std::shared_ptr<platform::RenderTexture> renderTexture;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    /// Makes the texture once and hands it to the camera and the image that are set.
    void Connect();
};

}  // namespace game
