#pragma once
// The diamonds of the level ("+{0}") beside the diamond counter, which shows the saved diamonds
// without them.

#include "platform/scene/Component.h"

namespace platform {
class Text;
}

namespace game {

class DiamondBar;

class DiamondsInLevel final : public platform::Behaviour {
  public:
    platform::Ref<platform::Text> label;
    platform::Ref<DiamondBar> bar;

  protected:
    void Start() override;
};

}  // namespace game
