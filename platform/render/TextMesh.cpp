/*
 * Draws a world label by projecting its object's origin and two points on its local axes, then
 * handing text drawing the affine map they give.
 */
#include "platform/render/TextMesh.h"

#include "platform/render/DrawListReplay.h"
#include "platform/render/WorldPass.h"
#include "platform/scene/Transform.h"

namespace platform {

void TextMesh::Draw(render_detail::WorldPass& pass) {
    if (text.empty() || style.color.a <= 0.0f)
        return;
    const glm::mat4 m = transform()->localToWorldMatrix();
    const glm::vec3 origin = pass.Project(glm::vec3(m * glm::vec4(0, 0, 0, 1)));
    if (!pass.Visible(origin.z))
        return;
    // The label's local x and y axes on screen, per text pixel.
    const float perPixel = 1.0f / pixelsPerUnit;
    // Each axis is sampled 100 text pixels out and divided back to one; with pixelsPerUnit at 100
    // the sample lies one local unit from the origin, before the object's scale.
    const glm::vec3 ax = pass.Project(glm::vec3(m * glm::vec4(perPixel * 100.0f, 0, 0, 1)));
    const glm::vec3 ay = pass.Project(glm::vec3(m * glm::vec4(0, perPixel * 100.0f, 0, 1)));
    const glm::vec2 ex = (glm::vec2(ax) - glm::vec2(origin)) / 100.0f;
    const glm::vec2 ey = (glm::vec2(ay) - glm::vec2(origin)) / 100.0f;
    const Affine2D xf(glm::vec3(ex, 0), glm::vec3(ey, 0), glm::vec3(origin.x, origin.y, 1));
    const glm::vec2 box = size * pixelsPerUnit;
    render_detail::DrawText(pass.batch(), text, style, {-box.x * 0.5f, -box.y * 0.5f, box.x, box.y},
                            xf);
}

}  // namespace platform
