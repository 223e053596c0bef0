/*
 * Keeps the list of enabled renderer components and does the camera arithmetic that places world
 * points on a render target. Each component remembers its slot in the list, so disabling removes
 * it without a search. A WorldPass copies the camera's values and target size when built, so later
 * camera changes do not reach its projections.
 */
#include "platform/render/WorldPass.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/RendererComponent.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {
std::vector<RendererComponent*>& Registry() {
    static std::vector<RendererComponent*> all;
    return all;
}
}  // namespace

const std::vector<RendererComponent*>& RendererComponent::all() {
    return Registry();
}

glm::vec3 RendererComponent::SortPosition() const {
    return transform()->position();
}

void RendererComponent::OnEnable() {
    static std::uint64_t enablings = 0;
    // Keeps the enabling order, which removals from the list disturb.
    enableOrder_ = ++enablings;
    registrySlot_ = Registry().size();
    Registry().push_back(this);
}

void RendererComponent::OnDisable() {
    auto& all = Registry();
    if (registrySlot_ >= all.size() || all[registrySlot_] != this)
        return;
    // The last entry fills the gap: removing A from A, B, C leaves C, B, so C's slot must become
    // 0.
    all[registrySlot_] = all.back();
    all[registrySlot_]->registrySlot_ = registrySlot_;
    all.pop_back();
}

namespace render_detail {

WorldPass::WorldPass(const Camera& camera, Batch& batch)
    : camera_(camera),
      batch_(batch),
      view_(camera.worldToCameraMatrix()),
      width_(static_cast<float>(batch.targetWidth())),
      height_(static_cast<float>(batch.targetHeight())),
      near_(camera.nearClipPlane),
      far_(camera.farClipPlane),
      tanHalf_(std::tan(glm::radians(camera.fieldOfView) * 0.5f)),
      aspect_(height_ > 0 ? width_ / height_ : 1.0f),
      ortho_(camera.orthographic),
      orthoSize_(camera.orthographicSize) {}

glm::vec3 WorldPass::CameraToScreen(glm::vec3 p) const {
    // The clamp keeps the divisions below finite for points at or behind a perspective camera.
    const float halfHeight = ortho_ ? orthoSize_ : tanHalf_ * std::max(p.z, 1e-6f);
    const float halfWidth = halfHeight * aspect_;
    return {(0.5f + 0.5f * p.x / halfWidth) * width_, (0.5f + 0.5f * p.y / halfHeight) * height_,
            p.z};
}

glm::vec3 WorldPass::Project(glm::vec3 world) const {
    return CameraToScreen(ToCamera(world));
}

float WorldPass::PixelsPerUnit(float distance) const {
    const float halfHeight = ortho_ ? orthoSize_ : tanHalf_ * std::max(distance, 1e-6f);
    // Orthographic size 5 on a 960 pixel high target gives 0.5 * 960 / 5 = 96.
    return 0.5f * height_ / halfHeight;
}

}  // namespace render_detail
}  // namespace platform
