#pragma once
// The lose screen: the reason of the loss, once per level a revive offered behind a
// four-second countdown, and otherwise (after an interstitial from level 3 on) the score booked
// and the retry button, which loads the same level again. A granted revive deactivates it.

#include "platform/scene/Component.h"
#include "platform/time/Coroutine.h"

namespace platform {
class CanvasGroup;
class Text;
}  // namespace platform

namespace game {

class ReviveCountdown;

class LoseCanvas final : public platform::Behaviour {
  public:
    platform::Ref<platform::CanvasGroup> canvasGroup;
    platform::Ref<platform::CanvasGroup> retryButton;
    platform::Ref<platform::Text> descriptionLabel;
    platform::Ref<ReviveCountdown> reviveCountdown;

    /// The text of `descriptionLabel` for a lose state, or nullptr to keep the laid-out one.
    static const char* ReasonText(int state, bool saveFishRules);

    /// Up, the retry button hidden, the reason set, `gameLose` and the routine started.
    void Show();
    /// Deactivates the screen (a revive was granted).
    void Hide();
    /// After 0.25 s: the revive offer, unless the level was revived or no video is available.
    platform::Routine ShowRetryButton();
    /// No revive: the interstitial from level 3 on (time left running), then AfterFS. Once.
    void AfterCountdown();
    /// Books the score and brings in the retry button.
    void AfterFS();
    /// `click`, a medium pulse, and the same level again. Once.
    void OnClickRetry();

  private:
    bool _afterCountdown = false;
    bool _retried = false;
};

}  // namespace game
