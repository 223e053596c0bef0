#pragma once
// The full leaderboard, opened from the home screen: a fixed column of rows with the player in
// the sixth ("YOU", the total score), generated players with higher scores above and lower
// ones (never below 0) under it. Made each time it is opened; its back button destroys it.

#include <vector>

#include "platform/scene/Component.h"

namespace platform {
class CanvasGroup;
class Text;
class Transform;
}  // namespace platform

namespace game {

class LeaderboardCell;

class LeaderboardCanvas final : public platform::Behaviour {
  public:
    /// The player's row (from 0).
    static constexpr int PLAYER_ROW = 5;

    platform::Ref<platform::CanvasGroup> canvasGroup;
    /// The rows, top first; at least six.
    std::vector<platform::Ref<LeaderboardCell>> cells;
    platform::Ref<platform::Text> scoreLabel;
    platform::Ref<platform::Text> scoreBestLabel;
    platform::Ref<platform::Transform> popup;

    void Show();
    void OnClickBack();

  protected:
    void Start() override;

  private:
    bool _closed = false;
};

}  // namespace game
