#pragma once
// Three stars filled by the score: each one's fill shows the way from the last threshold to
// its own (GameData::star1, star2, star3, absolute scores). A star that completes pops in and
// counts in GameData::starsInLevel. Off when the finish line replaces the stars.

#include "platform/scene/Component.h"

namespace platform {
class Image;
class ParticleSystem;
}  // namespace platform

namespace game {

class StarBar final : public platform::Behaviour {
  public:
    platform::Ref<platform::Image> star1;
    platform::Ref<platform::Image> star2;
    platform::Ref<platform::Image> star3;
    /// May be empty.
    platform::Ref<platform::ParticleSystem> particles1;
    platform::Ref<platform::ParticleSystem> particles2;
    platform::Ref<platform::ParticleSystem> particles3;

    /// Fills the stars for the score; every star that completes is awarded, several at once
    /// when the score jumped past them.
    void UpdateBar();

  protected:
    void Start() override;
};

}  // namespace game
