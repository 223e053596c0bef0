#pragma once
// The home screen of the game scene, shown over the level until its first touch: the level
// number, the vibration switch, the shop, settings and leaderboard buttons, the extra-balls
// button and the hint bars with a swiping hand. On level 1 only the settings button and the
// top hint bar stay (and the save-fish hint in that mode); in the save-fish mode the shop is
// hidden on every level. The first touch of the pool hides it (UIManager::StartPlaying).

#include "platform/scene/Component.h"

namespace platform {
class CanvasGroup;
class RectTransform;
class Text;
class Toggle;
class Transform;
}  // namespace platform

namespace game {

class AddxBallsButtonRV;

class HomeCanvas final : public platform::Behaviour {
  public:
    /// The anchored x the swiping hand moves to, from where it was laid out, in 3 s.
    static constexpr float GESTURE_TO_X = 320.0f;

    platform::Ref<platform::CanvasGroup> canvasGroup;
    platform::Ref<platform::Text> levelLabel;
    platform::Ref<platform::Toggle> vibrationToggle;
    /// The switch's picture while off (its graphic is the picture while on).
    platform::Ref<platform::GameObject> vibrationOffIcon;
    platform::Ref<platform::GameObject> shopButton;
    platform::Ref<platform::GameObject> settingsButton;
    platform::Ref<platform::GameObject> leaderboardButton;
    platform::Ref<AddxBallsButtonRV> addxBallsButtonRV;
    /// A marker on the leaderboard button, until the leaderboard is first opened in a scene.
    platform::Ref<platform::Transform> badge;
    platform::Ref<platform::GameObject> tutorialBarTop;
    platform::Ref<platform::GameObject> tutorialBarDown;
    platform::Ref<platform::GameObject> tutorialBarSaveFishDown;
    platform::Ref<platform::RectTransform> gesture;
    platform::Ref<platform::GameObject> line;
    platform::Ref<platform::RectTransform> tutorialSaveFishBar;

    /// Fades in (0.25 s) and starts the hand again.
    void Show();
    /// Fades out (0.25 s), then stops the hand and deactivates.
    void Hide();

    /// Play starts: the game manager's start of play, then the save-fish hint's end.
    void StartPlaying();
    /// What the home screen does when the first touch starts play (UIManager::StartPlaying).
    void OnPlayStarted();

    void OnClickShop();
    void OnClickSettings();
    void OnClickLeaderboards();
    /// Extra balls for a rewarded video; a second tap while the video is pending is ignored.
    void OnClickAddxBallsRV();
    void OnVibrationChange(bool isOn);

    void ShowTutorialSaveFish();
    void HideTutorialSaveFish();

    /// True from the extra-balls tap until the video's result.
    bool IsVideoPending() const { return _videoPending; }

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void StartGesture();
    void StopGesture();
    void OnExtraBallsVideo(bool earned);

    float _gestureStartX = 0.0f;
    bool _videoPending = false;
};

}  // namespace game
