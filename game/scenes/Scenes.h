#pragma once
// Every scene and template of the game, registered once at start-up before the first scene
// loads.

namespace game {

/// Registers the game scene and the templates its objects are made from. Idempotent.
void RegisterScenes();

}  // namespace game
