#pragma once
// The stars of the level on the win screen: each star earned pops in, half a second after the
// last, and flies up out of sight.

#include <array>

#include "platform/scene/Component.h"

namespace platform {
class Image;
class ParticleSystem;
}  // namespace platform

namespace game {

class StarsWinAnimation final : public platform::Behaviour {
  public:
    std::array<platform::Ref<platform::Image>, 3> stars;
    /// May be empty.
    std::array<platform::Ref<platform::ParticleSystem>, 3> particles;

  protected:
    void OnEnable() override;
};

}  // namespace game
