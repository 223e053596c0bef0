#pragma once
// A flat picture that turns as the main camera turns, so it always faces the camera.

#include "platform/scene/Component.h"

namespace game {

class BillboardObject final : public platform::Behaviour {
  public:
    /// The main camera's transform, found before the first frame (empty without a camera).
    platform::Ref<platform::Transform> mainCamera;

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
