#pragma once
// The result panel of the win screen: the score of the run and the best score, with a word
// when the best was just beaten. The climb through the leaderboard joins it with the
// leaderboard screen.

#include "platform/scene/Component.h"

namespace platform {
class Text;
}

namespace game {

class LeaderboardPopup final : public platform::Behaviour {
  public:
    platform::Ref<platform::Text> scoreLabel;
    platform::Ref<platform::Text> bestLabel;
    platform::Ref<platform::GameObject> newBest;

    /// Up, with the booked score.
    void Show();
    void Hide();
};

}  // namespace game
