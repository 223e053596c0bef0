#pragma once
// The home screen's extra-balls button: its label counts "+ 1" to "+ 5" over and over (a value
// run from 0.65 to 5.45 in 2 s, rounded halves to even), and the count shown writes
// GameData::addxBalls. Stop freezes it at the number shown when the player tapped.

#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace platform {
class Text;
class Transform;
}  // namespace platform

namespace game {

class AddxBallsButtonRV final : public platform::Behaviour {
  public:
    platform::Ref<platform::Text> label;
    /// The button's own laid-out animation (a gentle pulse), stopped with the counter.
    platform::Ref<platform::Transform> tweenAnimation;
    platform::Tween tweener;

    /// Freezes the counter; GameData::addxBalls keeps the number shown.
    void Stop();
    bool IsStopped() const { return _stopped; }

    /// The count for a value of the counter's run: rounded to the nearest, halves to even.
    static int CountAt(float value);

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    float _value = 0.65f;
    bool _stopped = false;
};

}  // namespace game
