#pragma once
// The game's colour schemes: one for each block of five levels, taken in turn, and one for the
// bonus levels.

#include <vector>

#include "game/actors/LevelScheme.h"

namespace game {

/// The schemes of the blocks of five levels, in order (levels 1-5 take the first).
std::vector<LevelScheme> DefaultLevelSchemes();
/// The bonus levels' scheme: its water, cup and fences replace those of the level's block.
LevelScheme BonusLevelScheme();

}  // namespace game
