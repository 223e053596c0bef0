#pragma once
// The one place that puts the process-wide state of the engine and of the game back to what a
// fresh process has. Each test program installs a listener that does it before and after every
// test, so fixtures and tests never keep their own lists of resets; a test that changes a static
// on purpose (a scripted SDK, a screen size, a memory override) just sets it.

namespace test_support {

/// Every engine static back to its start value: time, physics settings, input, screen, quality,
/// audio records, haptics, device overrides, reachability, the publisher SDK, the object pool,
/// scene loading, the application flags, the settings store (in memory), the shared random
/// generator and the log's stderr echo.
void ResetEngineStatics();

/// The engine's statics and the game's: GameData, the remote configuration records, the shared
/// frame events of Main and the balls' vibration clock.
void ResetAllStatics();

/// Installs `reset` to run before and after every test of this program. Returns true, so that
/// a namespace-scope constant can install it during static initialisation.
bool InstallStaticsReset(void (*reset)());

}  // namespace test_support
