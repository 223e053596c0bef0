#pragma once
// The result panel of the win screen: the score of the run and the best score, the stars of the
// level and the climb through the leaderboard: a list of 100 generated rows around the player's
// place (only the rows in view are made) scrolls by the places gained while the player's own
// row counts its rank down by them.

#include <array>
#include <cstdint>

#include "platform/scene/Component.h"

namespace platform {
class Image;
class RecyclingScrollList;
class ScrollRect;
class Text;
}  // namespace platform

namespace game {

class LeaderboardCell;

class LeaderboardPopup final : public platform::Behaviour {
  public:
    /// Rows of the list.
    static constexpr int ROWS = 100;

    platform::Ref<LeaderboardCell> myCell;
    platform::Ref<platform::ScrollRect> scrollRect;
    platform::Ref<platform::RecyclingScrollList> unlimitedScroller;
    platform::Ref<platform::Text> scoreLabel;
    platform::Ref<platform::Text> bestLabel;
    platform::Ref<platform::GameObject> newBest;
    std::array<platform::Ref<platform::Image>, 3> stars;
    /// The scroll view's normalised position per row.
    float oneRank = 0.010714668f;

    /// The places a win gains for a level score: 25 to 39 below 5000, 40 to 64 up to 24999,
    /// 65 to 89 from 25000 (drawn from the shared generator).
    static std::int32_t RankGain(std::int32_t scoreInLevel);

    /// Up, with the booked score and the climb.
    void Show();
    void Hide();
    /// The end of the climb: three rows make room and the player's row settles.
    void PlaceCell();

  protected:
    void OnDestroy() override;

  private:
    bool _generated = false;
};

}  // namespace game
