#pragma once
// The one owner of the time scale. Every part of the game that stops time (an advert, a
// rewarded video, the pause screen) takes a hold of its own name and later releases that hold
// only; the time scale is 0 while any hold is taken and 1 once none is. So two stops that
// overlap, a pause during the revive offer or an advert that closes while the game is paused,
// can neither leave the game frozen nor let it run on behind a shade. Main thread only.

#include <bitset>
#include <cstddef>

namespace game {

/// Who stops time, one name per path.
enum class TimeHold : std::size_t {
    /// The interstitial between two pools of a level.
    NextPoolAdvert,
    /// The interstitial after a number of cuts.
    SliceAdvert,
    /// The interstitial of the HUD's retry button.
    RetryAdvert,
    /// The interstitial before the win screen's buttons.
    WinAdvert,
    /// The rewarded video of the win screen.
    WinVideo,
    /// The pause screen while the window is away.
    Pause,
    Count,
};

class TimeHolds final {
  public:
    TimeHolds() = delete;

    /// Takes `hold` (taking it twice is one hold) and stops time.
    static void Take(TimeHold hold);
    /// Releases `hold`; time runs again when no other hold is taken.
    static void Release(TimeHold hold);
    static bool IsTaken(TimeHold hold);
    static bool AnyTaken() { return taken_.any(); }

    /// No hold taken and time running. Tests only.
    static void ResetForTests();

  private:
    static void Apply();

    static inline std::bitset<static_cast<std::size_t>(TimeHold::Count)> taken_;
};

}  // namespace game
