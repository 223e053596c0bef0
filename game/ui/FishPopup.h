#pragma once
// The new-fish popup after the first level: a new fish to play with, and a button that loads
// the next level.

#include "platform/scene/Component.h"

namespace platform {
class CanvasGroup;
class Image;
class Transform;
}  // namespace platform

namespace game {

class FishPopup final : public platform::Behaviour {
  public:
    platform::Ref<platform::CanvasGroup> canvasGroup;
    platform::Ref<platform::Transform> popup;
    platform::Ref<platform::Image> shineImage;

    /// `whoosh`, up, the panel scaled from 0 to 1 and faded in (0.25 s), the shine turning.
    void Show();
    /// `click`, a medium pulse, and the game scene loaded again. Once.
    void Collect();

  private:
    bool _collected = false;
};

/// Turns an image about its z axis by -360 degrees every 7.5 s, for ever.
void SpinShine(platform::Image* shine);

}  // namespace game
