#pragma once
// One row of the leaderboard: the rank ("#123"), a generated player's name (the same rank
// always gives the same name) and a score. The player's own row is highlighted: its rank
// counts down by the places gained after a win.

#include <cstdint>
#include <string>

#include "platform/scene/Component.h"

namespace platform {
class Image;
class ParticleSystem;
class Text;
}  // namespace platform

namespace game {

class LeaderboardCell final : public platform::Behaviour {
  public:
    platform::Ref<platform::Text> rankLabel;
    platform::Ref<platform::Text> nameLabel;
    platform::Ref<platform::Text> scoreLabel;
    platform::Ref<platform::Image> backgroundRank;
    platform::Ref<platform::Image> background;
    platform::Ref<platform::Image> flag;
    platform::Ref<platform::ParticleSystem> particles;
    platform::Ref<platform::ParticleSystem> confettiParticles;
    std::int32_t rank = 0;

    /// The generated player name of a rank.
    static std::string NameOf(std::int32_t rank);
    /// "#rank".
    static std::string RankText(std::int32_t rank);

    /// A row of the win popup's list, index 0 at the top: rank index + GameData::rank - 95.
    /// Row 95 is the player's place and does not show (the popup's own row stands for it).
    void OnGenerated(int index);
    void ChangeRank();
    /// The player's row climbs: the saved rank is lowered by `decreaseBy` (a fresh rank of 150
    /// to 499 first when it would reach 0) and the shown rank counts down to it.
    void Highlight(std::int32_t decreaseBy);
    void Unhighlight();
    void AnimateStars();

  protected:
    void OnDestroy() override;
};

}  // namespace game
