#pragma once
// A sphere for overlap tests. Under a non-uniform scale it takes the largest axis scale.

#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider final : public Collider {
  public:
    /// Centre in local units, (0, 0, 0) by default.
    glm::vec3 center{0.0f};
    /// Local units; 0.5 by default.
    float radius = 0.5f;

    glm::vec3 worldCenter() const;
    float worldRadius() const;

    Bounds bounds() const override;
    bool OverlapsSphere(glm::vec3 center, float radius) const override;
};

}  // namespace platform
