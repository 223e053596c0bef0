#pragma once
// A camera: where the world is seen from. It sits at its transform's position and looks along
// the transform's forward axis (+z unrotated, towards the pool in the plane z = 0); nearer
// objects have smaller z. Screen points are pixels of its target with the origin bottom-left
// and y up; viewport points are the same, 0..1; the z of either is the distance in world units
// in front of the camera.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/base/Color.h"
#include "platform/render/Ray.h"
#include "platform/scene/Component.h"

namespace platform {

class RenderTexture;

class Camera final : public Behaviour {
  public:
    /// The enabled camera tagged "MainCamera", else the first enabled camera; null if none.
    static Camera* main();
    /// Enabled cameras in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    float fieldOfView = 60.0f;  ///< vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  ///< half the view's height in world units
    Color backgroundColor = Color::Hex(0x1d2b3a);
    /// Fills the target with the background colour before drawing; off draws over what is there.
    bool clearBackground = true;
    /// Cameras draw in increasing depth; those with a target texture before the screen's.
    float depth = 0.0f;
    /// Layers (bits of GameObject::layer) this camera draws.
    unsigned cullingMask = ~0u;
    /// Draws into this texture instead of the screen.
    std::shared_ptr<RenderTexture> targetTexture;
    /// Accepted for compatibility; draw order comes from sorting, not a depth buffer.
    bool depthTextureEnabled = false;

    int pixelWidth() const;
    int pixelHeight() const;
    /// Width over height of the target.
    float aspect() const;

    /// World to the camera's own space (x right, y up, z ahead).
    glm::mat4 worldToCameraMatrix() const;

    /// The ray from the near plane through a screen point (its z is ignored).
    Ray ScreenPointToRay(glm::vec3 screenPoint) const;
    Ray ViewportPointToRay(glm::vec3 viewportPoint) const;
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;

    /// Camera-space point to viewport (x, y in 0..1 across the view, z the distance ahead).
    glm::vec3 CameraToViewport(glm::vec3 cameraSpace) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
