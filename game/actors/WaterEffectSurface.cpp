/*
 * Rebuilds a vertex-coloured mesh every frame from global shader values: the effect texture and
 * the position and half size of the square it covers. LateUpdate samples a strength at each grid
 * corner, then adds a quad for each cell with a stirred corner. The mesh is emptied before the
 * inputs are checked, so a frame without texture, pool or movement shows nothing instead of the
 * last picture.
 */
#include "game/actors/WaterEffectSurface.h"

#include <algorithm>

#include "game/level/LevelCreator.h"
#include "game/level/LevelSegment.h"
#include "game/quality/SetInteractiveShaderEffects.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderTexture.h"

namespace game {

void WaterEffectSurface::LateUpdate() {
    if (!meshFilter)
        return;
    auto mesh = meshFilter->mesh;
    if (!mesh) {
        mesh = std::make_shared<platform::Mesh>();
        mesh->name = "WaterEffect";
        meshFilter->mesh = mesh;
    }
    mesh->vertices.clear();
    mesh->colors.clear();
    mesh->triangles.clear();

    const auto texture = std::dynamic_pointer_cast<platform::RenderTexture>(
        platform::Shader::GetGlobalTexture(SetInteractiveShaderEffects::GLOBAL_TEXTURE));
    const float size = platform::Shader::GetGlobalFloat(SetInteractiveShaderEffects::GLOBAL_SIZE);
    const glm::vec4 at =
        platform::Shader::GetGlobalVector(SetInteractiveShaderEffects::GLOBAL_POSITION);
    LevelSegment* pool = levelCreator ? levelCreator->currentLevelSegment.get() : nullptr;
    if (!texture || texture->pixels().empty() || size <= 0.0f || !pool || !pool->groundCollider2D)
        return;

    // Corner strengths: the texture's alpha under each corner, none outside the pool.
    constexpr int N = CELLS + 1;
    // Holds 41 * 41 corners row by row; assigning also wipes the last frame's strengths, which the
    // loop below relies on when it skips a corner.
    _strength.assign(static_cast<std::size_t>(N * N), 0.0f);
    // The size is half the square's side: 10 gives cells of 20 / 40 = 0.5 units.
    const float cell = 2.0f * size / CELLS;
    const glm::vec2 origin{at.x - size, at.y - size};
    const int w = texture->width(), h = texture->height();
    bool any = false;
    for (int j = 0; j < N; ++j) {
        // Texture rows run from the top, world y upwards.
        const int ty =
            std::clamp(static_cast<int>((1.0f - static_cast<float>(j) / CELLS) * h), 0, h - 1);
        for (int i = 0; i < N; ++i) {
            const int tx =
                std::clamp(static_cast<int>(static_cast<float>(i) / CELLS * w), 0, w - 1);
            // Alpha is the pixel's top byte: 8 gives 0.031 and counts, 7 gives 0.027 and is calm.
            const float a = static_cast<float>(texture->PixelAt(tx, ty) >> 24) / 255.0f;
            if (a < CALM)
                continue;
            const glm::vec2 p =
                origin + glm::vec2{static_cast<float>(i), static_cast<float>(j)} * cell;
            // Comes after the strength test, so calm corners skip the outline check.
            if (!pool->groundCollider2D->OverlapPoint(p))
                continue;
            _strength[static_cast<std::size_t>(j * N + i)] = a;
            any = true;
        }
    }
    if (!any)
        return;

    for (int j = 0; j < CELLS; ++j)
        for (int i = 0; i < CELLS; ++i) {
            // Same order as `corners` below, round the cell from its lower left, since s[k]
            // colours corners[k].
            const float s[4] = {_strength[static_cast<std::size_t>(j * N + i)],
                                _strength[static_cast<std::size_t>(j * N + i + 1)],
                                _strength[static_cast<std::size_t>((j + 1) * N + i + 1)],
                                _strength[static_cast<std::size_t>((j + 1) * N + i)]};
            // One stirred corner is enough; the others hold 0, so the highlight fades out across
            // the cell.
            if (std::max({s[0], s[1], s[2], s[3]}) < CALM)
                continue;
            const int base = static_cast<int>(mesh->vertices.size());
            const glm::vec2 corners[4] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
            for (int k = 0; k < 4; ++k) {
                const glm::vec2 p = origin + corners[k] * cell;
                mesh->vertices.push_back({p.x, p.y, 0.0f});
                mesh->colors.push_back(platform::Color::White().WithAlpha(s[k] * HIGHLIGHT));
            }
            mesh->triangles.insert(mesh->triangles.end(),
                                   {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    mesh->RecalculateBounds();
}

}  // namespace game
