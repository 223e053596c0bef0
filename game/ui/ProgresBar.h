#pragma once
// The HUD's progress bar as the rest of the game sees it. Until the HUD is built its operations
// do nothing, so the progress judgement and the game flow can call them as they will once the
// bar exists.

namespace game {

class ProgresBar final {
  public:
    /// Moves the bar's pointer to the progress made and awards the stars.
    static void UpdatePointer() {}
    /// Refreshes the indicator of the pools passed.
    static void UpdateSegments() {}
    /// Empties the bar for the next pool.
    static void ResetPointer() {}
};

}  // namespace game
