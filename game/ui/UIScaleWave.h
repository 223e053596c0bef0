#pragma once
// A label that breathes: every frame its scale becomes 1 + _amount × sin(game time × _speed) on
// all three axes, so with the defaults it swells to 1.3 and shrinks to 0.7 of its size and back
// every 2π seconds.

#include "platform/scene/Component.h"

namespace platform {
class Text;
}  // namespace platform

namespace game {

class UIScaleWave final : public platform::Behaviour {
  public:
    /// Radians of the swell per second.
    float _speed = 1.0f;
    /// How far the scale swings either side of 1.
    float _amount = 0.3f;
    /// The label on the same object, found when the component wakes.
    platform::Ref<platform::Text> _text;

  protected:
    void Awake() override;
    void Update() override;
};

}  // namespace game
