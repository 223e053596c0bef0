#pragma once
// The diamond counter: a gem and the count beside it. In the shop it answers a buy: a shake and
// a red flash when the diamonds are too few, a pop and a red flash as they are spent, a green
// pop as a video's reward comes in.

#include "platform/scene/Component.h"

namespace platform {
class Text;
}

namespace game {

class DiamondBar final : public platform::Behaviour {
  public:
    /// The count.
    platform::Ref<platform::Text> label;

    /// The count shows the saved diamonds.
    void Refresh();
    /// Too few diamonds: the bar shakes for 0.5 s and the count flashes red.
    void NotEnoughDiamonds();
    /// Diamonds spent: the count shows the saved diamonds, pops from 1.5 and flashes red.
    void Bought();
    /// Diamonds given: after 0.5 s the count shows the saved diamonds, pops and flashes green.
    void AddDiamonds();

  protected:
    void OnDestroy() override;
};

}  // namespace game
