#pragma once
// Draws a sprite in the world on its object's plane (facing the camera unrotated): its size is
// its pixel size over its pixels-per-unit, times the object's scale, placed about its pivot.
// Radial sprites (circles, rings) are drawn upright whatever the rotation, so balls and poles
// take the pre-tinted copy path: hundreds cost about a millisecond in software.

#include "platform/render/Draw.h"
#include "platform/render/RendererComponent.h"

namespace platform {

class SpriteRenderer final : public RendererComponent {
  public:
    SpritePtr sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    /// World size of the sprite before the object's scale.
    glm::vec2 size() const;

    void Draw(render_detail::WorldPass& pass) override;
};

}  // namespace platform
