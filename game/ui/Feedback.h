#pragma once
// What every screen does when a button is pressed or a popup opens: the `click` sound with a
// medium haptic pulse, the `whoosh` sound, a popup's panel springing open.

namespace platform {
class Transform;
}  // namespace platform

namespace game {

/// The `click` sound once and a medium haptic pulse.
void PlayClick();
/// The `whoosh` sound once.
void PlayWhoosh();
/// A popup's panel springs open: its scale from 0.5 to 1 in 0.25 s, out-back with overshoot 2,
/// in real time (a popup can open while the game is held). Restarts a spring already running.
void PopIn(platform::Transform* panel);

}  // namespace game
