#pragma once
// The ground around the pool is one flat colour that fills the whole view behind everything, so
// it is drawn as the camera's clear colour rather than as a plane: the same picture at a
// fraction of the cost, since the software renderer pays for every pixel it fills. The ground's
// renderer stays in the scene (the level's colour scheme gives it its material) but draws
// nothing itself; each frame its material's colour becomes the camera's background.

#include "platform/scene/Component.h"

namespace platform {
class Camera;
class MeshRenderer;
}  // namespace platform

namespace game {

class GroundBackdrop final : public platform::Behaviour {
  public:
    platform::Ref<platform::Camera> camera;
    platform::Ref<platform::MeshRenderer> ground;

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
