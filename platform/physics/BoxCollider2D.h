#pragma once
// A rectangle centred on the offset, optionally with rounded corners.

#include "platform/physics/Collider2D.h"

namespace platform {

class BoxCollider2D final : public Collider2D {
  public:
    /// Width and height in local units; (1, 1) by default.
    glm::vec2 size() const { return size_; }
    void SetSize(glm::vec2 size);
    /// Rounding around the rectangle (it grows the shape by this much on every side).
    float edgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float radius);

    bool OverlapPoint(glm::vec2 worldPoint) const override;
    void AppendPieces(const glm::mat4& localToWorld, std::vector<ShapePiece2D>& out) const override;

  private:
    glm::vec2 size_{1.0f, 1.0f};
    float edgeRadius_ = 0.0f;
};

}  // namespace platform
