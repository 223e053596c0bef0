#pragma once
// A text label in the world, on its object's plane: the style's pixel sizes become world units
// through pixelsPerUnit (and the object's scale), laid out in a box of `size` world units
// centred on the object.

#include <string>

#include "platform/render/Draw.h"
#include "platform/render/RendererComponent.h"

namespace platform {

class TextMesh final : public RendererComponent {
  public:
    std::string text;
    TextStyle style;
    /// The layout box, world units (before the object's scale).
    glm::vec2 size{4.0f, 1.0f};
    /// Text pixels per world unit.
    float pixelsPerUnit = 100.0f;

    void Draw(render_detail::WorldPass& pass) override;
};

}  // namespace platform
