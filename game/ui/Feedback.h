#pragma once
// What every screen does when a button is pressed or a popup opens: the `click` sound with a
// medium haptic pulse, the `whoosh` sound.

namespace game {

/// The `click` sound once and a medium haptic pulse.
void PlayClick();
/// The `whoosh` sound once.
void PlayWhoosh();

}  // namespace game
