#pragma once
// The popup shown when a rewarded video was asked for and none is available. Its try-again
// button only closes it and gives the fence-drawing input back the state it had when the popup
// opened.

#include "platform/scene/Component.h"

namespace platform {
class CanvasGroup;
class Transform;
}  // namespace platform

namespace game {

class ErrorCanvas final : public platform::Behaviour {
  public:
    platform::Ref<platform::CanvasGroup> canvasGroup;
    /// The popup panel, scaled in.
    platform::Ref<platform::Transform> popup;
    /// Whether the input was on when the popup opened.
    bool shouldDisableInput = false;

    /// `whoosh`, the input state recorded and the input off, the popup up and scaled from 0.5
    /// to 1 in 0.25 s (out-back, overshoot 2).
    void Show();
    /// `click`, a medium pulse, the popup destroyed and the input as recorded. Once.
    void OnClickTryAgain();

  private:
    bool _closed = false;
};

}  // namespace game
