#pragma once
// A circle. Under a non-uniform scale it takes the larger of the x and y scales.

#include "platform/physics/Collider2D.h"

namespace platform {

class CircleCollider2D final : public Collider2D {
  public:
    /// Local units; 0.5 by default.
    float radius() const { return radius_; }
    void SetRadius(float radius);

    bool OverlapPoint(glm::vec2 worldPoint) const override;
    void AppendPieces(const glm::mat4& localToWorld, std::vector<ShapePiece2D>& out) const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace platform
