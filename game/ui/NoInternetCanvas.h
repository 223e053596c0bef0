#pragma once
// The blocking offline screen: while it is up the fence-drawing input is off; its try-again
// button starts a network check, and a check that finds the device online hides it. Hiding
// gives the input back the state it had when the screen first opened, so going offline over
// the win or lose screen never brings the pool back to life behind them.

#include "platform/scene/Component.h"

namespace platform {
class CanvasGroup;
class Transform;
}  // namespace platform

namespace game {

class NoInternetCanvas final : public platform::Behaviour {
  public:
    platform::Ref<platform::CanvasGroup> canvasGroup;
    /// The popup panel, scaled in.
    platform::Ref<platform::Transform> popup;

    /// `whoosh`, the input off, the screen up and its panel scaled from 0.5 to 1 in 0.25 s
    /// (out-back, overshoot 2). Showing it again while it is up shows the same screen.
    void Show();
    /// Only while it is up: the input as it was when it opened, and the screen destroyed.
    void Hide();
    /// `click`, a medium pulse, and a network check.
    void OnClickTryAgain();

  private:
    bool _shown = false;
    bool _inputWasEnabled = false;
};

}  // namespace game
