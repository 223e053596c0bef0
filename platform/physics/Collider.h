#pragma once
// 3D colliders for overlap tests (no simulation): the game places special balls away from
// fences with a sphere test against them. A collider is found while it is enabled and its
// object is active in the hierarchy; it follows its transform with no sync step.

#include "platform/physics/Bounds.h"
#include "platform/scene/Component.h"

namespace platform {

class Collider : public Behaviour {
  public:
    Collider() = default;
    ~Collider() override = default;

    /// Kept for the game's templates; overlap tests find triggers and solids alike.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger) { isTrigger_ = trigger; }

    /// World-space box around the shape as the transform places it now.
    virtual Bounds bounds() const = 0;
    /// Whether a world-space sphere touches or overlaps the shape.
    virtual bool OverlapsSphere(glm::vec3 center, float radius) const = 0;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool isTrigger_ = false;
};

}  // namespace platform
