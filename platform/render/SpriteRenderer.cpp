/*
 * Turns a sprite into four projected corners and hands them to the pass's batch. Draw leaves early
 * when there is nothing to show, then picks the radial, upright or general quad path. The corner
 * order set at the start is what the later side lengths and tests rely on.
 */
#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/render/WorldPass.h"
#include "platform/scene/Transform.h"

namespace platform {

glm::vec2 SpriteRenderer::size() const {
    if (!sprite || sprite->pixelsPerUnit <= 0)
        return glm::vec2(0.0f);
    return {sprite->pixelWidth() / sprite->pixelsPerUnit,
            sprite->pixelHeight() / sprite->pixelsPerUnit};
}

void SpriteRenderer::Draw(render_detail::WorldPass& pass) {
    if (!sprite || !sprite->texture || color.a <= 0.0f)
        return;
    const glm::vec2 s = size();
    // The pivot is a fraction of the size: a 2 by 1 sprite with pivot (0.5, 0.5) spans (-1, -0.5)
    // to (1, 0.5).
    const glm::vec2 lo = -sprite->pivot * s;
    const glm::vec2 hi = lo + s;
    const glm::mat4 m = transform()->localToWorldMatrix();
    glm::vec3 p[4];
    const glm::vec2 local[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    for (int i = 0; i < 4; ++i) {
        p[i] = pass.Project(glm::vec3(m * glm::vec4(local[i], 0.0f, 1.0f)));
        // One corner failing the depth test drops the whole sprite; nothing is clipped.
        if (!pass.Visible(p[i].z))
            return;
    }
    const float w = static_cast<float>(pass.batch().targetWidth());
    const float h = static_cast<float>(pass.batch().targetHeight());
    const float minX = std::min({p[0].x, p[1].x, p[2].x, p[3].x});
    const float maxX = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
    const float minY = std::min({p[0].y, p[1].y, p[2].y, p[3].y});
    const float maxY = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
    if (maxX < 0 || maxY < 0 || minX > w || minY > h)
        return;

    if (sprite->radial) {
        // Same picture at any rotation: upright, the size its sides have on screen.
        const glm::vec3 centre = pass.Project(glm::vec3(m * glm::vec4((lo + hi) * 0.5f, 0, 1)));
        // Corner 0 is shared by both sides, so these are the projected width and height.
        const float sw = glm::length(glm::vec2(p[1] - p[0]));
        const float sh = glm::length(glm::vec2(p[3] - p[0]));
        pass.batch().Sprite(sprite->texture.get(), sprite->uv,
                            {centre.x - sw * 0.5f, centre.y - sh * 0.5f, sw, sh}, color, flipX,
                            flipY);
        return;
    }
    // The signs matter too: after a half turn the edges are still level, but p[1].x is below
    // p[0].x, so the quad path draws it.
    const bool upright = std::abs(p[1].y - p[0].y) < 0.01f && std::abs(p[3].x - p[0].x) < 0.01f &&
                         p[1].x > p[0].x && p[3].y > p[0].y;
    if (upright) {
        pass.batch().Sprite(sprite->texture.get(), sprite->uv,
                            {p[0].x, p[0].y, p[1].x - p[0].x, p[3].y - p[0].y}, color, flipX,
                            flipY);
        return;
    }
    Rect uv = sprite->uv;
    // A negative width reads the same region backwards: x 0.25, width 0.5 becomes x 0.75, width
    // -0.5.
    if (flipX)
        uv = {uv.xMax(), uv.y, -uv.width, uv.height};
    if (flipY)
        uv = {uv.x, uv.yMax(), uv.width, -uv.height};
    const glm::vec2 corners[4] = {glm::vec2(p[0]), glm::vec2(p[1]), glm::vec2(p[2]),
                                  glm::vec2(p[3])};
    pass.batch().Quad(sprite->texture.get(), corners, uv, color);
}

}  // namespace platform
