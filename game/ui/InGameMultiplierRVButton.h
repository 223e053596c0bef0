#pragma once
// The bonus bubble of the HUD: on odd levels from 3 on (while the remote switch allows it) a
// bubble offers a handful of x2 and x3 balls. A tap drops them at once from under the bubble
// into the cup, then a rewarded video plays; the balls do not depend on it. The handful is one
// of the reward variants, drawn when the HUD first comes up in the level. It goes when the
// level ends.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Resources.h"

namespace platform {
class RectTransform;
}

namespace game {

class InGameMultiplierRVButton final : public platform::Behaviour {
  public:
    /// The placement tag of the bubble's video.
    static constexpr const char* PLACEMENT = "rv_bonus_multiplier_balls";

    struct Reward {
        platform::Ref<platform::GameObject> visual;
        int number_x2 = 0;
        int number_x3 = 0;
    };

    platform::Ref<platform::RectTransform> buttonUI;
    /// The bubble's animations, switched on the frame after it shows.
    platform::Ref<platform::Behaviour> tweenVisualManager;
    platform::Template multiplierBall_x2_prefab;
    platform::Template multiplierBall_x3_prefab;
    std::vector<Reward> rewards;
    Reward selectedReward;

    bool isVisible() const { return _isVisible; }
    /// Whether a level shows the bubble (with the switch as the remote configuration has it).
    static bool ShownOnLevel(int level);

    void ShowMultiplier();
    void HideMultiplier();
    /// The bubble's tap: the balls, then the video after 1 s.
    void OnRVClicked();
    /// Drops the balls of the selected reward around the pool point under the bubble.
    void SpawnBonusMultipliers();

  protected:
    void Start() override;
    void Update() override;

  private:
    bool _isVisible = false;
    bool _tapped = false;
};

}  // namespace game
