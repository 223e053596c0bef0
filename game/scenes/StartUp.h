#pragma once
// The game's start-up step: once per process, after the engine exists and the publisher SDK is
// installed, before the first scene loads.

namespace game {

/// Registers the process-wide templates (and an empty "GameScene" when no scene of that name
/// is registered yet), makes the persistent Main (with the quality manager and the remote
/// configuration loader), sets the physics iterations and the tween options, and loads the
/// saved preferences. Calling it again keeps the existing Main.
void StartUp();

}  // namespace game
