#pragma once
// The scene shown before the game scene: a title and a bar that fills while the remote
// configuration arrives; the game scene follows behind a fading shade.

namespace game {

inline constexpr const char* LOADING_SCENE = "Loading";

/// Registers the scene "Loading" (and the screen templates it uses). Idempotent.
void RegisterLoadingScene();

}  // namespace game
