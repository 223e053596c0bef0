#pragma once
// A line through world points, a constant width in world units. Solid and dashed lines are
// quads along each segment; dotted lines are round dots (pre-tinted circles) one width across.

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Draw.h"
#include "platform/render/RendererComponent.h"

namespace platform {

enum class LinePattern : std::uint8_t { Solid, Dashed, Dotted };

class LineRenderer final : public RendererComponent {
  public:
    std::vector<glm::vec3> positions;
    /// Points are world positions; otherwise they are in the object's local space.
    bool useWorldSpace = true;
    float width = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    LinePattern pattern = LinePattern::Solid;
    /// Dash length and the gap after it (dots: the gap between dots), world units.
    float dashLength = 0.3f;
    float gapLength = 0.2f;
    /// Round end caps and joins for solid lines.
    bool roundCaps = true;

    void SetColor(Color c) { startColor = endColor = c; }
    glm::vec3 SortPosition() const override;
    void Draw(render_detail::WorldPass& pass) override;
};

}  // namespace platform
