#pragma once
// The in-game HUD over the pool: score, moves, level, the star bar, the progress bar, the
// retry button, the first level's tutorial bar and a few banners. It is part of the game scene
// and comes up (and wakes) on the first touch of a level. The rest of the game drives it
// through the static operations, which act on Instance and do nothing without a HUD.

#include "platform/scene/Component.h"
#include "platform/scene/Resources.h"

namespace platform {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace platform

namespace game {

class ProgresBar;
class StarBar;

class GameCanvas final : public platform::Behaviour {
  public:
    /// The HUD of the loaded game scene; empty while there is none.
    static inline platform::Ref<GameCanvas> Instance;

    platform::Ref<platform::CanvasGroup> canvasGroup;
    platform::Ref<platform::Text> scoreLabel;
    platform::Ref<platform::Text> movesLabel;
    platform::Ref<platform::Text> levelLabel;
    /// The score label's holder (hidden while the cup scores a run of balls) and the holder of
    /// that one (hidden when the level ends).
    platform::Ref<platform::Transform> scoreHolder;
    platform::Ref<platform::Transform> scoreOuterHolder;
    /// The level-passed banner and the bonus-level banner.
    platform::Ref<platform::CanvasGroup> levelTitle;
    platform::Ref<platform::CanvasGroup> levelBonusBanner;
    /// Laid out; nothing here drives them.
    platform::Ref<platform::CanvasGroup> levelFinishedTitle;
    platform::Ref<platform::GameObject> skipButton;
    platform::Ref<platform::GameObject> retryButton;
    /// The stars filled by score; may be empty.
    platform::Ref<StarBar> starBar;
    /// The stars and the score, anchored under the pool on move-based levels.
    platform::Ref<platform::RectTransform> starsScoreRect;
    /// The hint bar of the first level.
    platform::Ref<platform::CanvasGroup> tutorialBar;
    /// The one-move-left warning, popped in and faded out when shown.
    platform::Ref<platform::GameObject> oneMoveLeftText;
    platform::Ref<ProgresBar> progresBar;
    /// Shown while left-over moves are turned into score.
    platform::Ref<platform::GameObject> movesBonusAnimation;
    /// The floating text of each left-over move.
    platform::Template movesBonusText_prefab;
    /// The area under which cheer-up words are placed.
    platform::Ref<platform::RectTransform> cheerUpBase;
    /// Whether the score holder is scaled away.
    bool isScoreHidden = false;

    /// A fish was hit on level 1: the tutorial bar pulses in.
    static void ShowTutorialBar();
    /// The first-level hint is dismissed: the tutorial bar fades out after 1 s.
    static void HideTutorialBar();
    /// Shows the moves left; with the warning, 1 move pops the one-move-left text and 0 moves
    /// pulses the label for ever.
    static void UpdateMoves(bool withWarning);
    /// The cup starts a run of balls: the score holder shrinks away (once).
    static void HideScoreLabel();
    /// The run ends on a move-based level: the score holder comes back (once).
    static void ShowScoreLabel();
    /// The score changed; `multiplier` when a multiplier ball made the change. Updates the star
    /// bar and punches the label (from 2, or from 1.5 without a star bar).
    static void UpdateLabel(bool multiplier);
    /// The first star of the progress bar: the level-passed banner.
    static void ShowLevelPassed();
    /// The win screen opened: every move left is turned into 10 % more level score.
    static void AnimateBonusMoves();
    /// The win screen shows its buttons: the score (and star bar) go.
    static void HideScore();

    /// Adds a tenth of the level score and floats a text over the score.
    void ShowMovesBonusText();
    /// The retry button: the level abandoned, reloaded at once on levels 1 and 2, after an
    /// interstitial (time stopped) from level 3 on. Once.
    void OnClickRetry();
    /// The retry interstitial closed: time runs again and the scene reloads.
    void AfterInterstitial();
    /// The level was won: the retry button goes.
    void Win();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void PlayBanner(platform::CanvasGroup* banner);
    void Punch(float from);

    bool _retrying = false;
};

}  // namespace game
