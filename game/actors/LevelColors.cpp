/*
 * Turns the saved level into a scheme index and writes that scheme into shared materials and
 * renderers. The bonus scheme goes on last, so its cup and fence colours replace the block's.
 */
#include "game/actors/LevelColors.h"

#include <cassert>

#include "game/core/GameData.h"
#include "game/core/RemoteConfigLoader.h"
#include "platform/render/MeshRenderer.h"

namespace game {

int LevelColors::SchemeIndex(int level, int count) {
    if (count <= 0)
        return 0;
    // Level 5 gives 4 / 5 = 0 and level 6 gives 5 / 5 = 1; with three schemes, level 16 gives
    // block 3, which wraps to 0.
    const int block = (level < 1 ? 0 : level - 1) / LEVELS_PER_SCHEME;
    return block % count;
}

void LevelColors::Apply() {
    assert(!levelSchemes.empty() && "a level colouring needs at least one scheme");
    if (levelSchemes.empty())
        return;
    const int level = GameData::level;
    const LevelScheme& scheme = levelSchemes[static_cast<std::size_t>(
        SchemeIndex(level, static_cast<int>(levelSchemes.size())))];
    if (ground && scheme.groundMaterial)
        ground->sharedMaterial = scheme.groundMaterial;
    for (std::size_t i = 0; i < slides.size() && i < 2; ++i)
        if (slides[i] && scheme.slidesMaterial)
            slides[i]->sharedMaterial = scheme.slidesMaterial;
    ApplyColors(scheme);

    if (RemoteConfigLoader::ABTestConfig.BonusLevelEnabled && level % LEVELS_PER_SCHEME == 0) {
        // Copies the material's contents, not the pointer, so whatever already holds `water` shows
        // the change.
        if (water && bonusLevelScheme.waterMaterial)
            *water = *bonusLevelScheme.waterMaterial;
        ApplyColors(bonusLevelScheme);
    }
}

void LevelColors::ApplyColors(const LevelScheme& scheme) {
    if (cup)
        cup->color = scheme.cupColor;
    if (fence) {
        fence->SetColor(FENCE_UP, scheme.fenceUpColor);
        for (const char* side : FENCE_SIDES)
            fence->SetColor(side, scheme.fenceSidesColor);
    }
}

}  // namespace game
