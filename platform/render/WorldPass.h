#pragma once
// One camera drawing the world into one target. Internal to platform/render.

#include <glm/glm.hpp>

#include "platform/render/Device.h"

namespace platform {
class Camera;
}

namespace platform::render_detail {

class WorldPass final {
  public:
    WorldPass(const Camera& camera, Batch& batch);

    const Camera& camera() const { return camera_; }
    Batch& batch() { return batch_; }

    /// A world point in target pixels (origin bottom-left, y up); z is the distance ahead of
    /// the camera (at or below the near plane the point is not drawable).
    glm::vec3 Project(glm::vec3 world) const;
    glm::vec3 ToCamera(glm::vec3 world) const { return glm::vec3(view_ * glm::vec4(world, 1)); }
    glm::vec3 CameraToScreen(glm::vec3 cameraSpace) const;
    /// Target pixels per world unit at `distance` ahead of the camera.
    float PixelsPerUnit(float distance) const;
    bool Visible(float depth) const { return depth > near_ && depth < far_; }

  private:
    const Camera& camera_;
    Batch& batch_;
    glm::mat4 view_;
    float width_, height_, near_, far_;
    float tanHalf_, aspect_;
    bool ortho_;
    float orthoSize_;
};

}  // namespace platform::render_detail
