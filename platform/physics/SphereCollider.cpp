/*
 * Tests a sphere for overlap in world space, working out centre and radius from the transform on
 * each call, so moving or scaling the object needs no refresh.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Transform.h"

namespace platform {

glm::vec3 SphereCollider::worldCenter() const {
    return transform()->TransformPoint(center);
}

float SphereCollider::worldRadius() const {
    // The absolute value keeps a mirroring scale from making the radius negative.
    const glm::vec3 s = glm::abs(transform()->lossyScale());
    return radius * std::max({s.x, s.y, s.z});
}

Bounds SphereCollider::bounds() const {
    return {worldCenter(), glm::vec3{worldRadius()}};
}

bool SphereCollider::OverlapsSphere(glm::vec3 c, float r) const {
    const glm::vec3 d = c - worldCenter();
    // Compared squared, which needs no root. Spheres that just touch overlap: radii 1 and 2 with
    // centres 3 apart give 9 <= 9.
    const float reach = r + worldRadius();
    return d.x * d.x + d.y * d.y + d.z * d.z <= reach * reach;
}

}  // namespace platform
