#pragma once
// The fence-drawing input as it looks: the start and finger markers, the dotted line between
// them, the drawn line's placeholder with its hand picture, and the tutorial hand of level 1.

#include "platform/scene/Resources.h"

namespace platform {
class Transform;
}

namespace game {

class InputManager;

inline constexpr const char* INPUT_MANAGER_TEMPLATE = "Input/InputManager";
inline constexpr const char* TUTORIAL_TEMPLATE = "Input/Tutorial";

/// "Input/InputManager" (the input with its markers and dotted line, no placeholder) and
/// "Input/Tutorial". Registering again replaces them.
void RegisterInputTemplates();

/// Builds the scene's input: the input manager under `parent`, the placeholder from
/// "Level/FencePlaceholder" (at the top of the scene; none when that template is missing) and
/// the tutorial. Cuts go to the game manager's level creator.
InputManager* CreateInputManager(platform::Transform* parent = nullptr);

}  // namespace game
