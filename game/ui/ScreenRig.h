#pragma once
// World objects that a screen owns: a particle camera and its particles, say. They stay at the
// root of the scene, out of reach of the canvas's scale (which follows the screen size), and go
// when the screen goes.

#include "platform/scene/Component.h"

namespace game {

class ScreenRig final : public platform::Behaviour {
  public:
    /// Destroyed with this object.
    platform::Ref<platform::GameObject> rig;

  protected:
    void OnDestroy() override;
};

}  // namespace game
