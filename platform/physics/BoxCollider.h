#pragma once
// An oriented box for overlap tests: `size` around `center` in local units, turned and scaled
// with the transform.

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider final : public Collider {
  public:
    glm::vec3 center{0.0f};
    /// (1, 1, 1) by default.
    glm::vec3 size{1.0f};

    Bounds bounds() const override;
    bool OverlapsSphere(glm::vec3 center, float radius) const override;
};

}  // namespace platform
