#pragma once
// The templates of the pool and its fences.

#include <string>

#include "platform/scene/Resources.h"

namespace game {

/// Template names.
inline constexpr const char* LEVEL_SEGMENT_TEMPLATE = "Level/Segment";
inline constexpr const char* FENCE_TEMPLATE = "Level/Fence";
inline constexpr const char* FENCE_PLACEHOLDER_TEMPLATE = "Level/FencePlaceholder";
inline constexpr const char* POLE_TEMPLATE = "Level/Pole";
/// Physics layer of the fences (mask 1 << 8), which the input's casts look for.
inline constexpr int LAYER_FENCE = 8;

/// A template that builds whatever is registered under `name` when it is instantiated, so a
/// scene can name templates registered after it was set up. Missing: nothing, with a log line.
platform::Template TemplateByName(const std::string& name);

/// "Level/Segment" (ground, water, overlay, draining area, outline collider), "Level/Fence",
/// "Level/FencePlaceholder" and "Level/Pole". Registering again replaces them.
void RegisterLevelTemplates();

}  // namespace game
