#pragma once
// Scales a box of fixed design size down, never up, to fit its parent; checked every frame, since
// the window may be resized.

#include "platform/scene/Component.h"

namespace game {

class FitToParent final : public platform::Behaviour {
  protected:
    void LateUpdate() override;
};

}  // namespace game
