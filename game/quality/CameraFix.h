#pragma once
// Tall screens: before its first frame, a camera whose aspect (width / height) is below that of a
// 750 x 1334 screen gets a vertical field of view of 52 degrees; others keep theirs.

#include "platform/scene/Component.h"

namespace platform {
class Camera;
}  // namespace platform

namespace game {

class CameraFix final : public platform::Behaviour {
  public:
    /// 750 / 1334 in single precision.
    static constexpr float TALL_ASPECT = 0.5622189f;
    static constexpr float TALL_FIELD_OF_VIEW = 52.0f;

    platform::Ref<platform::Camera> main;

    /// Applies the rule to `camera` at `aspect`.
    static void Fix(platform::Camera& camera, float aspect);

  protected:
    void Start() override;
};

}  // namespace game
