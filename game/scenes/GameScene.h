#pragma once
// The scene where the game is played.

namespace game {

/// Registers the level templates and the scene "GameScene": the camera over the pool, the
/// level builder and the game manager. Registering again replaces them.
void RegisterGameScene();

}  // namespace game
