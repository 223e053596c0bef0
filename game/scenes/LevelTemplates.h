#pragma once
// The templates of the pool and its fences.

#include <string>

#include "platform/base/Color.h"
#include "platform/render/Material.h"
#include "platform/scene/Resources.h"

namespace game {

/// Template names.
inline constexpr const char* LEVEL_SEGMENT_TEMPLATE = "Level/Segment";
inline constexpr const char* FENCE_TEMPLATE = "Level/Fence";
inline constexpr const char* FENCE_PLACEHOLDER_TEMPLATE = "Level/FencePlaceholder";
inline constexpr const char* POLE_TEMPLATE = "Level/Pole";
/// Physics layer of the fences (mask 1 << 8), which the input's casts look for.
inline constexpr int LAYER_FENCE = 8;
/// What stirs the water: drawn by the water's effect camera only, never by the main camera.
inline constexpr int LAYER_WATER_EFFECT = 20;

/// The water material's two colours: deep at the bottom of the pool, shallow at its top.
inline constexpr const char* WATER_DEEP_PROPERTY = "_DeepColor";
inline constexpr const char* WATER_SHALLOW_PROPERTY = "_ShallowColor";
/// The fence material's colour values: the upward face, and the lower, front, left, right and
/// top (far) faces.
inline constexpr const char* FENCE_COLOR_UP = "_Color1_B";
inline constexpr const char* FENCE_COLOR_DOWN = "_Color1_D";
inline constexpr const char* FENCE_COLOR_FRONT = "_Color1_F";
inline constexpr const char* FENCE_COLOR_LEFT = "_Color1_L";
inline constexpr const char* FENCE_COLOR_RIGHT = "_Color1_R";
inline constexpr const char* FENCE_COLOR_TOP = "_Color1_T";

/// A water material with its own deep and shallow colours.
platform::MaterialPtr MakeWaterMaterial(platform::Color deep, platform::Color shallow);
/// A fence material: `up` on the upward face, `sides` on the five others.
platform::MaterialPtr MakeFenceMaterial(platform::Color up, platform::Color sides);
/// The water and fence materials that every pool and fence of the game scene shares, so that a
/// colour scheme recolours pools made later too. Made on first use.
platform::MaterialPtr SharedWaterMaterial();
platform::MaterialPtr SharedFenceMaterial();
/// Fresh shared materials with the game's own looks: called whenever a game scene is built, so
/// one level's scheme never reaches the next.
void ResetLevelMaterials();

/// A template that builds whatever is registered under `name` when it is instantiated, so a
/// scene can name templates registered after it was set up. Missing: nothing, with a log line.
platform::Template TemplateByName(const std::string& name);

/// "Level/Segment" (ground, water, overlay, draining area, outline collider), "Level/Fence",
/// "Level/FencePlaceholder" and "Level/Pole". Registering again replaces them.
void RegisterLevelTemplates();

}  // namespace game
