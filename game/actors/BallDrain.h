#pragma once
// The floor far below the cup: a released ball that somehow missed the cup is removed here,
// unscored, rather than falling for ever. Sits on a trigger collider.

#include "platform/scene/Component.h"

namespace game {

class BallDrain final : public platform::Behaviour {
  public:
    /// Balls removed so far.
    int drained = 0;

  protected:
    void OnTriggerEnter2D(platform::Collider2D* other) override;
};

}  // namespace game
