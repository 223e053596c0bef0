#pragma once
// One colour scheme of a block of levels: the materials of the water, the ground and the
// slides, and the colours of the cup and of the fences' faces. A plain record, copied by value.

#include "platform/base/Color.h"
#include "platform/render/Material.h"

namespace game {

struct LevelScheme {
    /// The water surface's material; applied from the bonus scheme only.
    platform::MaterialPtr waterMaterial;
    /// The ground around the pool.
    platform::MaterialPtr groundMaterial;
    /// The two slides that lead into the cup.
    platform::MaterialPtr slidesMaterial;
    /// The cup material's colour.
    platform::Color cupColor = platform::Color::White();
    /// The fence material's upward face ("_Color1_B").
    platform::Color fenceUpColor = platform::Color::White();
    /// The fence material's five other faces ("_Color1_D", "_Color1_F", "_Color1_L", "_Color1_R",
    /// "_Color1_T").
    platform::Color fenceSidesColor = platform::Color::White();
};

}  // namespace game
