#pragma once
// An object that destroys itself when asked (at the end of the frame).

#include "platform/scene/Component.h"

namespace game {

class AutoKill final : public platform::Behaviour {
  public:
    void Kill();
};

}  // namespace game
