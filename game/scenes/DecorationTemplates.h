#pragma once
// The pool's dressing: the diamond to pick up, grass tufts and seeds for the ground around it.

#include <vector>

#include "platform/scene/Resources.h"

namespace game {

inline constexpr const char* DIAMOND_TEMPLATE = "Decor/Diamond";
inline constexpr const char* SEED_TEMPLATE = "Decor/Seed";
inline constexpr const char* GRASS_BIG_TEMPLATE = "Decor/GrassBig";
inline constexpr const char* GRASS_SMALL_TEMPLATE = "Decor/GrassSmall";

/// Registers the templates above. Registering again replaces them.
void RegisterDecorationTemplates();

}  // namespace game
