#pragma once
// The home screen of the game scene, shown until the first touch of a level: the level to be
// played. The shop, settings and leaderboard buttons join it with those screens.

#include "platform/scene/Component.h"

namespace platform {
class Text;
}

namespace game {

class HomeCanvas final : public platform::Behaviour {
  public:
    platform::Ref<platform::Text> levelLabel;

    void Show();
    void Hide();

  protected:
    void Start() override;
};

}  // namespace game
