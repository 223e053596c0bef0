/*
 * Converts points and rays between world, viewport and screen pixels, and keeps the list of
 * enabled cameras. World points pass through worldToCameraMatrix and then CameraToViewport; the
 * screen versions add only a scaling by the target's pixel size, and rays are built from
 * ViewportToWorldPoint. Nothing is cached, so a changed transform, target or lens field counts
 * from the next call. The list behind main and allCameras is changed in OnEnable and OnDisable
 * alone.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

Camera* Camera::main() {
    // Several cameras may carry the tag; the one enabled first wins.
    for (Camera* c : Enabled())
        if (c->gameObject()->tag == "MainCamera")
            return c;
    return Enabled().empty() ? nullptr : Enabled().front();
}

const std::vector<Camera*>& Camera::allCameras() {
    return Enabled();
}

void Camera::OnEnable() {
    Enabled().push_back(this);
}

void Camera::OnDisable() {
    std::erase(Enabled(), this);
}

int Camera::pixelWidth() const {
    return targetTexture ? targetTexture->width() : Screen::width();
}

int Camera::pixelHeight() const {
    return targetTexture ? targetTexture->height() : Screen::height();
}

float Camera::aspect() const {
    const int h = pixelHeight();
    // A target without height gives 1, which avoids a division by zero.
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // For a unit quaternion the conjugate is the inverse, so this undoes the camera's rotation
    // after the translation has undone its position. The transform's scale is left out.
    const glm::mat4 rotation = glm::mat4_cast(glm::conjugate(t->rotation()));
    return rotation * glm::translate(glm::mat4(1.0f), -t->position());
}

glm::vec3 Camera::CameraToViewport(glm::vec3 p) const {
    // Half the view's height at the point's distance. With a 90 degree field of view, y = 1 at z =
    // 2 gives a half height of 2 and a viewport y of 0.75. The floor on z keeps the divisions
    // below away from zero.
    const float halfHeight =
        orthographic ? orthographicSize
                     : std::tan(glm::radians(fieldOfView) * 0.5f) * std::max(p.z, 1e-6f);
    const float halfWidth = halfHeight * aspect();
    return {0.5f + 0.5f * p.x / halfWidth, 0.5f + 0.5f * p.y / halfHeight, p.z};
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    const glm::vec3 p = glm::vec3(worldToCameraMatrix() * glm::vec4(world, 1.0f));
    if (!orthographic && p.z <= 0.0f) {
        // Behind the camera: mirror like a pinhole would, so callers see it is off screen.
        const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f) * std::max(-p.z, 1e-6f);
        const float halfWidth = halfHeight * aspect();
        // With a 90 degree view and aspect 1, the point (1, 0, -2) lands at x = 0.25, where its
        // twin at z = 2 lands at 0.75.
        return {0.5f - 0.5f * p.x / halfWidth, 0.5f - 0.5f * p.y / halfHeight, p.z};
    }
    return CameraToViewport(p);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewport) const {
    // The inverse of CameraToViewport: in perspective the view widens with viewport.z, so at z = 0
    // each viewport point maps to the camera's position.
    const float halfHeight =
        orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f) * viewport.z;
    const float halfWidth = halfHeight * aspect();
    const glm::vec3 cameraSpace{(viewport.x * 2.0f - 1.0f) * halfWidth,
                                (viewport.y * 2.0f - 1.0f) * halfHeight, viewport.z};
    return transform()->position() + transform()->rotation() * cameraSpace;
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(pixelWidth()),
                                 screen.y / static_cast<float>(pixelHeight()), screen.z});
}

Ray Camera::ViewportPointToRay(glm::vec3 viewport) const {
    const glm::vec3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic)
        return {nearPoint, transform()->forward()};
    // A second point one unit deeper gives the direction; the two depths differ by 1, so the
    // difference is never a zero vector.
    const glm::vec3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(glm::vec3 screen) const {
    // The zero depth is a filler, as ViewportPointToRay puts its own depths in its place.
    return ViewportPointToRay({screen.x / static_cast<float>(pixelWidth()),
                               screen.y / static_cast<float>(pixelHeight()), 0.0f});
}

}  // namespace platform
