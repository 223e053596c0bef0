#pragma once
// The templates of the objects that live for the whole process. Registering is idempotent;
// the start-up step registers them before it first asks for their instances.

namespace game {

/// "SoundManager": the sound manager with a synthesised clip for every effect and a looping
/// music track.
void RegisterSoundManagerTemplate();
/// "Main": the persistent start-up object, carrying the quality manager, the remote
/// configuration loader and, in development builds, the log console.
void RegisterMainTemplate();

}  // namespace game
