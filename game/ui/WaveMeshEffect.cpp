/*
 * Replaces a picture's triangles with a finer mesh whose corners are moved by a travelling wave.
 * ModifyMesh first calls Cut, which takes a regular grid for an upright rectangle and splits each
 * triangle separately for other shapes, then passes every vertex through Displace. The output
 * repeats shared corners instead of indexing them. They stay together because Displace depends
 * only on position, rectangle, time and the effect's settings.
 */
#include "game/ui/WaveMeshEffect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "platform/time/Time.h"

namespace game {
namespace {

using platform::Rect;
using platform::Vertex2D;

constexpr float TWO_PI = 6.28318531f;

// The three weights add up to 1, so position, texture coordinate and colour are blended alike.
// With `wc` 0 this is a plain blend from a to b, which is how the rectangle case of Cut uses it.
Vertex2D Mix(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c, float wb, float wc) {
    const float wa = 1.0f - wb - wc;
    Vertex2D v;
    v.position = a.position * wa + b.position * wb + c.position * wc;
    v.uv = a.uv * wa + b.uv * wb + c.uv * wc;
    v.color = {a.color.r * wa + b.color.r * wb + c.color.r * wc,
               a.color.g * wa + b.color.g * wb + c.color.g * wc,
               a.color.b * wa + b.color.b * wb + c.color.b * wc,
               a.color.a * wa + b.color.a * wb + c.color.a * wc};
    return v;
}

/// The corners of `triangles` when they make one upright rectangle: bottom-left, bottom-right,
/// top-right, top-left.
std::optional<std::array<Vertex2D, 4>> AsRectangle(const std::vector<Vertex2D>& triangles) {
    if (triangles.size() != 6)
        return std::nullopt;
    glm::vec2 lo = triangles[0].position, hi = lo;
    for (const Vertex2D& v : triangles) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    const glm::vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    std::array<Vertex2D, 4> out;
    bool found[4] = {false, false, false, false};
    // The tolerance grows with the diagonal: a 300 by 400 picture has a diagonal of 500 and
    // accepts corners within 0.5 units.
    const float eps = 1e-3f * std::max(1.0f, glm::length(hi - lo));
    for (const Vertex2D& v : triangles) {
        bool atCorner = false;
        for (int i = 0; i < 4; ++i)
            if (glm::length(v.position - corners[i]) <= eps) {
                // Two triangles share two corners, so some are met twice; the later vertex
                // supplies the texture coordinate and colour.
                out[static_cast<std::size_t>(i)] = v;
                found[i] = atCorner = true;
            }
        if (!atCorner)
            return std::nullopt;
    }
    // Six vertices that all lie on corners may still miss one, as when both triangles cover the
    // same half.
    if (!(found[0] && found[1] && found[2] && found[3]))
        return std::nullopt;
    return out;
}

}  // namespace

std::vector<Vertex2D> WaveMeshEffect::Cut(const std::vector<Vertex2D>& triangles) const {
    // The lower bounds keep a zero or negative setting from dividing by zero or giving no cells.
    const float cell = std::max(1.0f, cellSize);
    const int most = std::max(1, maxCells);
    auto cellsAlong = [&](float length) {
        // Rounding up keeps cells at or below the wanted size: a length of 100 with cells of 36
        // gives 3 cells of about 33.3. Once `most` is reached, the cells grow instead.
        return std::clamp(static_cast<int>(std::ceil(length / cell)), 1, most);
    };
    std::vector<Vertex2D> out;
    if (auto corners = AsRectangle(triangles)) {
        const auto& [bl, br, tr, tl] = *corners;
        const int nx = cellsAlong(br.position.x - bl.position.x);
        const int ny = cellsAlong(tl.position.y - bl.position.y);
        // Bilinear across the rectangle: exact for positions, and for a picture's texture.
        auto at = [&](int i, int j) {
            const float fx = static_cast<float>(i) / static_cast<float>(nx);
            const float fy = static_cast<float>(j) / static_cast<float>(ny);
            const Vertex2D bottom = Mix(bl, br, br, fx, 0.0f);
            const Vertex2D top = Mix(tl, tr, tr, fx, 0.0f);
            return Mix(bottom, top, top, fy, 0.0f);
        };
        out.reserve(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny) * 6);
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const Vertex2D a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1),
                               d = at(i, j + 1);
                out.insert(out.end(), {a, b, c, a, c, d});
            }
        return out;
    }
    // Any other shape: each triangle into n x n smaller ones of its own shape.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const Vertex2D &a = triangles[t], &b = triangles[t + 1], &c = triangles[t + 2];
        // The longest side sets the count, so the shorter sides are cut at least as finely.
        const float longest =
            std::max({glm::length(b.position - a.position), glm::length(c.position - b.position),
                      glm::length(a.position - c.position)});
        const int n = cellsAlong(longest);
        const float step = 1.0f / static_cast<float>(n);
        auto at = [&](int i, int j) {
            return Mix(a, b, c, static_cast<float>(i) * step, static_cast<float>(j) * step);
        };
        for (int j = 0; j < n; ++j)
            for (int i = 0; i + j < n; ++i) {
                out.insert(out.end(), {at(i, j), at(i + 1, j), at(i, j + 1)});
                // Each step gives one triangle like the original and, except along the slanted
                // edge, an inverted one beside it. For n = 3 that is 6 + 3 = 9, which is n x n.
                if (i + j + 1 < n)
                    out.insert(out.end(), {at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
            }
    }
    return out;
}

glm::vec2 WaveMeshEffect::Displace(glm::vec2 p, Rect rect, float t) const {
    const float k = TWO_PI / std::max(1.0f, waveLength);
    // The phase falls as time passes, so crests move towards larger x. With the defaults k is
    // about 0.0242, and 2.2 / 0.0242 gives roughly 91 units per second. The factors 0.7 and 0.3
    // below add up to 1, which keeps the rise within `waveHeight`.
    const float phase = k * (p.x - rect.x) - speed * t;
    // Two waves of different length and speed, so the surface never looks like one sine.
    const float rise = 0.7f * std::sin(phase) + 0.3f * std::sin(2.3f * phase + 1.7f * speed * t);
    float weight = 1.0f;
    // A rectangle without height keeps weight 1, avoiding a division by zero. Otherwise a corner
    // halfway up moves by half, sideways as well as up and down.
    if (pinBottom && rect.height > 0.0f)
        weight = std::clamp((p.y - rect.y) / rect.height, 0.0f, 1.0f);
    const float across = sideways * std::sin(k * 1.3f * (p.y - rect.y) - 1.1f * speed * t);
    return p + glm::vec2(across, rise) * (waveHeight * weight);
}

void WaveMeshEffect::ModifyMesh(std::vector<Vertex2D>& triangles, Rect rect) const {
    std::vector<Vertex2D> grid = Cut(triangles);
    // The time is read once for the whole mesh; corners shared by neighbouring cells would
    // otherwise drift apart.
    const float t = platform::Time::unscaledTime();
    for (Vertex2D& v : grid)
        v.position = Displace(v.position, rect, t);
    triangles = std::move(grid);
}

}  // namespace game
