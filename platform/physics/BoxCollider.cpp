#include "platform/physics/BoxCollider.h"

#include <glm/common.hpp>

#include "platform/scene/Transform.h"

namespace platform {

Bounds BoxCollider::bounds() const {
    const Transform* t = transform();
    Bounds b{t->TransformPoint(center), glm::vec3{0.0f}};
    const glm::vec3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        b.Encapsulate(t->TransformPoint(center + corner));
    }
    return b;
}

bool BoxCollider::OverlapsSphere(glm::vec3 c, float r) const {
    // In the box's own axes the test is a clamp; the scale goes into the half extents so that
    // the sphere stays round.
    const Transform* t = transform();
    const glm::quat q = t->rotation();
    const glm::vec3 half = glm::abs(size * t->lossyScale()) * 0.5f;
    const glm::vec3 local = glm::inverse(q) * (c - t->TransformPoint(center));
    const glm::vec3 nearest = glm::clamp(local, -half, half);
    const glm::vec3 d = local - nearest;
    return d.x * d.x + d.y * d.y + d.z * d.z <= r * r;
}

}  // namespace platform
