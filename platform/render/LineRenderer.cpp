/*
 * Draw brings the points into world space and sums their lengths, because both colour and pattern
 * are placed by distance along the line rather than by point index. It then hands pieces to
 * Segment and Dot, which project them and add flat shapes to the pass's batch. Thickness is
 * converted from world units to pixels at each projected depth.
 */
#include "platform/render/LineRenderer.h"

#include <cmath>

#include "platform/render/Sprites.h"
#include "platform/render/WorldPass.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

void Dot(render_detail::WorldPass& pass, glm::vec3 world, float width, Color color) {
    const glm::vec3 c = pass.Project(world);
    if (!pass.Visible(c.z))
        return;
    // At least one pixel across, so distant dots do not vanish. The circle request is rounded up:
    // a 3.4 pixel dot asks for 4 and is drawn into a 3.4 pixel square.
    const float d = std::max(1.0f, width * pass.PixelsPerUnit(c.z));
    auto circle = Sprites::Circle(std::max(2, static_cast<int>(std::ceil(d))));
    pass.batch().Sprite(circle->texture.get(), circle->uv, {c.x - d * 0.5f, c.y - d * 0.5f, d, d},
                        color);
}

void Segment(render_detail::WorldPass& pass, glm::vec3 a, glm::vec3 b, float width, Color ca,
             Color cb) {
    const glm::vec3 pa = pass.Project(a), pb = pass.Project(b);
    // One hidden end drops the whole segment; nothing is clipped.
    if (!pass.Visible(pa.z) || !pass.Visible(pb.z))
        return;
    glm::vec2 dir = glm::vec2(pb) - glm::vec2(pa);
    const float len = glm::length(dir);
    // Also guards the division below, for instance when both ends project to the same pixel
    // position.
    if (len < 1e-4f)
        return;
    dir /= len;
    const glm::vec2 n{-dir.y, dir.x};
    // Each end has its own half width, so the quad tapers with depth. From (0,0) to (10,0) with
    // both halves 2, the corners are (0,-2), (10,-2), (10,2), (0,2).
    const float ha = 0.5f * width * pass.PixelsPerUnit(pa.z);
    const float hb = 0.5f * width * pass.PixelsPerUnit(pb.z);
    const Vertex2D v[4] = {{glm::vec2(pa) - n * ha, ca},
                           {glm::vec2(pb) - n * hb, cb},
                           {glm::vec2(pb) + n * hb, cb},
                           {glm::vec2(pa) + n * ha, ca}};
    static constexpr int QUAD[6] = {0, 1, 2, 0, 2, 3};
    pass.batch().Triangles(nullptr, v, QUAD);
}

}  // namespace

glm::vec3 LineRenderer::SortPosition() const {
    if (positions.empty())
        return transform()->position();
    glm::vec3 sum(0.0f);
    for (const glm::vec3& p : positions)
        sum += p;
    sum /= static_cast<float>(positions.size());
    return useWorldSpace ? sum : transform()->TransformPoint(sum);
}

void LineRenderer::Draw(render_detail::WorldPass& pass) {
    if (positions.size() < 2 || width <= 0)
        return;
    // Worked on as a copy, so local positions are not transformed again on the next draw.
    std::vector<glm::vec3> pts = positions;
    if (!useWorldSpace)
        for (glm::vec3& p : pts)
            p = transform()->TransformPoint(p);
    float total = 0;
    for (std::size_t i = 1; i < pts.size(); ++i)
        total += glm::length(pts[i] - pts[i - 1]);
    auto colorAt = [&](float along) {
        return Color::Lerp(startColor, endColor, total > 0 ? along / total : 0.0f);
    };

    if (pattern == LinePattern::Solid) {
        float along = 0;
        for (std::size_t i = 1; i < pts.size(); ++i) {
            const float len = glm::length(pts[i] - pts[i - 1]);
            Segment(pass, pts[i - 1], pts[i], width, colorAt(along), colorAt(along + len));
            along += len;
        }
        // Dots come after all the quads and cover the gaps at corners, each coloured for its own
        // distance along the line.
        if (roundCaps)
            for (std::size_t i = 0; i < pts.size(); ++i) {
                float at = 0;
                for (std::size_t k = 1; k <= i; ++k)
                    at += glm::length(pts[k] - pts[k - 1]);
                Dot(pass, pts[i], width, colorAt(at));
            }
        return;
    }
    // Dashes and dots walk the line by arc length, so the pattern runs on across corners.
    const float step = pattern == LinePattern::Dotted ? width + std::max(0.0f, gapLength)
                                                      : std::max(1e-3f, dashLength + gapLength);
    const float on = pattern == LinePattern::Dotted ? 0.0f : std::max(1e-3f, dashLength);
    // Uses up whole segments until the remainder fits: with lengths 2 and 4, s = 3 leaves 1, a
    // quarter of the way along the second. The last segment clamps to its end.
    auto pointAt = [&](float s) {
        for (std::size_t i = 1; i < pts.size(); ++i) {
            const float len = glm::length(pts[i] - pts[i - 1]);
            if (s <= len || i + 1 == pts.size())
                return pts[i - 1] +
                       (pts[i] - pts[i - 1]) * (len > 0 ? std::min(1.0f, s / len) : 0.0f);
            s -= len;
        }
        return pts.back();
    };
    // With length 1, dash 0.3 and gap 0.2, the step is 0.5 and the count 3; the third dash would
    // start at the end, so the s1 > s0 test skips it.
    const int count = static_cast<int>(total / step) + 1;
    for (int k = 0; k < count && k < 4096; ++k) {
        const float s0 = static_cast<float>(k) * step;
        if (pattern == LinePattern::Dotted) {
            Dot(pass, pointAt(s0), width, colorAt(s0));
        } else {
            const float s1 = std::min(total, s0 + on);
            if (s1 > s0)
                Segment(pass, pointAt(s0), pointAt(s1), width, colorAt(s0), colorAt(s1));
        }
    }
}

}  // namespace platform
