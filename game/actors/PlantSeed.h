#pragma once
// A seed at the pool's edge: hidden at its first 2D trigger contact, with a medium haptic pulse;
// it stays hidden.

#include "platform/scene/Component.h"

namespace game {

class PlantSeed final : public platform::Behaviour {
  protected:
    void OnTriggerEnter2D(platform::Collider2D* other) override;
};

}  // namespace game
