#pragma once
// Put on an object that only development builds may show: in any other build the object is
// deactivated as soon as it is created, so its other components never wake. Add it first.

#include "platform/scene/Component.h"

namespace game {

class DevelopmentModeOnly final : public platform::Behaviour {
  protected:
    void Awake() override;
};

}  // namespace game
