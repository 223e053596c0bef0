#pragma once
// The win screen: the title, the stars of the level flying away, the left-over moves turned
// into score, the diamonds earned ("GET  {0}") and a sweeping arrow over the multipliers. Once
// the cup has been idle a moment (and, from the fourth level on, after an interstitial) it
// offers the next button, which banks the diamonds and loads the next level, and the video
// button, which plays a rewarded video and banks the diamonds times the multiplier under the
// arrow. After the first level the fish popup stands between it and the next level.
//
// One action per screen: once a button has begun to bank diamonds or to reload, or a video is
// on screen, every other button of both layouts does nothing.

#include "platform/scene/Component.h"
#include "platform/time/Coroutine.h"

namespace platform {
class CanvasGroup;
class Text;
}  // namespace platform

namespace game {

class FishPopup;
class LeaderboardPopup;
class MultiplierIndicator;

class WinCanvas final : public platform::Behaviour {
  public:
    static inline platform::Ref<WinCanvas> Instance;

    platform::Ref<LeaderboardPopup> leaderboardPopup;
    platform::Ref<LeaderboardPopup> leaderboardPopupNEW;
    platform::Ref<FishPopup> fishPopup;
    platform::Ref<platform::CanvasGroup> canvasGroup;
    /// The diamonds of the level.
    platform::Ref<platform::Text> label;
    /// The multiplied diamonds on the video button; may be empty.
    platform::Ref<platform::Text> multiGemRVLabel;
    platform::Ref<platform::Text> levelTitleDescription;
    /// The title of move-based levels and of the others.
    platform::Ref<platform::CanvasGroup> levelTitle;
    platform::Ref<platform::CanvasGroup> levelTitleNEW;
    platform::Ref<platform::CanvasGroup> nextButton;
    platform::Ref<platform::CanvasGroup> nextButtonRV;
    platform::Ref<platform::CanvasGroup> nextButtonRVNEW;
    platform::Ref<MultiplierIndicator> multiplierIndicator;
    platform::Ref<platform::GameObject> starsWinAnimation;
    /// Set by the first Show.
    bool isActive = false;

    /// Opens the screen, once.
    void Show();
    /// Stops the screen's routines and destroys it.
    void Hide();
    /// "GET  {0}" with the level's diamonds.
    static void UpdateLabel();
    /// Waits 1 s, then for the cup idle 0.25 s; books the score; the interstitial after level 3.
    platform::Routine ShowNextButton();
    /// The interstitial closed: time runs again and the buttons come.
    void AfterInterstitial();
    /// The buttons fade in after 2 s, the leaderboard popup opens, the score goes.
    void ShowNextLevelAfterFS();
    /// True when the cup is idle.
    bool CheckIfCupIsActive() const;
    /// Banks the diamonds and goes on: the next level, or after level 1 the fish popup.
    void OnClickNext();
    /// Plays a rewarded video for the diamonds times the multiplier under the arrow.
    void OnClickNextRV();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void GoOn();
    void SetButtonsInteractable(bool interactable);

    /// A button started banking, reloading or a video: the others wait or do nothing.
    bool _acting = false;
};

}  // namespace game
