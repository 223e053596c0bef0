#pragma once
// The screen manager as the game flow sees it. Until the screens are built its operations do
// nothing, so the game flow can call them as it will once the win and lose screens exist.

namespace game {

class UIManager final {
  public:
    /// Starts playing: the home screen goes and the HUD fades in.
    static void StartPlaying() {}
    /// Opens the win screen (and stops the fence-drawing input).
    static void ShowWin() {}
    /// Opens the lose screen (and stops the fence-drawing input).
    static void ShowLose() {}
    /// Closes the lose screen after a revive.
    static void Revived() {}
};

}  // namespace game
