#pragma once
// The single entry point through which the game flow and the screens open other screens. It
// lives in the game scene with the two screens of that scene, the HUD and the home screen;
// every other screen is a template that it makes, as a child of its own object, each time one
// is asked for (the field keeps only the newest). It also watches the internet connection and
// covers the game with the blocking no-internet screen while the device is offline.
//
// Every operation but CheckInternet is static and acts on Instance; with no manager it does
// nothing. Main thread only.

#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/Resources.h"
#include "platform/time/Coroutine.h"

namespace platform {
class ReachabilityChecker;
}

namespace game {

class ErrorCanvas;
class GameCanvas;
class HomeCanvas;
class LeaderboardCanvas;
class LoseCanvas;
class NoInternetCanvas;
class PauseCanvas;
class SettingsCanvas;
class ShadowCanvas;
class ShopCanvas;
class WinCanvas;

class UIManager final : public platform::Behaviour {
  public:
    /// The manager of the loaded game scene; empty once it is destroyed.
    static inline platform::Ref<UIManager> Instance;

    // ---- templates, set in the scene ----
    platform::Template shadowCanvas_prefab;
    platform::Template loseCanvas_prefab;
    platform::Template winCanvas_prefab;
    platform::Template noInternetCanvas_prefab;
    platform::Template errorCanvas_prefab;
    platform::Template pauseCanvas_prefab;
    platform::Template shopCanvas_prefab;
    platform::Template settingsCanvas_prefab;
    platform::Template leaderboardCanvas_prefab;

    // ---- screens of the scene ----
    platform::Ref<GameCanvas> gameCanvas;
    platform::Ref<HomeCanvas> homeCanvas;

    // ---- the newest instance of each template screen ----
    platform::Ref<ShadowCanvas> shadowCanvas;
    platform::Ref<LoseCanvas> loseCanvas;
    platform::Ref<WinCanvas> winCanvas;
    platform::Ref<NoInternetCanvas> noInternetCanvas;
    platform::Ref<ErrorCanvas> errorCanvas;
    platform::Ref<PauseCanvas> pauseCanvas;
    platform::Ref<ShopCanvas> shopCanvas;
    platform::Ref<SettingsCanvas> settingsCanvas;
    platform::Ref<LeaderboardCanvas> leaderboardCanvas;

    platform::Ref<platform::ReachabilityChecker> reachabilityChecker;

    /// The first touch of a level: the cross-promotion and the home screen go, the HUD fades in
    /// (0 to 1 in 0.25 s).
    static void StartPlaying();
    /// The input off, a new win screen shown, the HUD told of the win.
    static void ShowWin();
    /// The input off, a win screen hidden, a new lose screen shown, the HUD's retry button off.
    static void ShowLose();
    /// After a revive: the lose screen hidden and the HUD's retry button back.
    static void Revived();
    /// Opens the chest room before play: the cross-promotion, the input and the home screen go
    /// while it is shown. When it closes (at once when there are not enough keys) they come
    /// back and `onComplete` (may be empty) runs. The close acts on the screens of the scene
    /// loaded then, so a room that outlives its scene touches nothing of the old one.
    static void ShowChestRoom(std::function<void()> onComplete);
    /// A rewarded video was asked for and none is available: the error popup.
    static void ShowError();
    /// Whether a rewarded video can be shown now; when not, the error popup opens. For the
    /// video buttons of every screen.
    static bool VideoAvailableOrError();
    /// The home screen's buttons: the cross-promotion hidden, a new shop, settings popup or
    /// leaderboard screen shown.
    static void ShowShop();
    static void ShowSettings();
    static void ShowLeaderboard();
    /// The settings popup or the leaderboard screen closed: the home screen's controls, which
    /// they covered, take taps again.
    static void PopupClosed();
    /// Asks the publisher SDK for the cross-promotion.
    static void ShowCrossPromo();
    /// A new shade covers the screen and the game scene is loaded again when it has. Only the
    /// first call of a scene does this; later ones are ignored.
    static void ReloadScene();
    /// True once ReloadScene has begun the fade: no button may start anything any more.
    static bool IsReloading();
    /// Whether the fence-drawing input is on; switches it (both do nothing without an input).
    static bool IsInputEnabled();
    static void SetInputEnabled(bool enabled);

    /// Starts a network check (the no-internet screen's try-again button).
    void CheckInternet();

  protected:
    void Awake() override;
    /// The first network check, and a shade that reveals the scene; the cross-promotion from
    /// level 2 on.
    void Start() override;
    void OnDestroy() override;
    /// Gaining focus starts a network check; losing it during play pauses the game.
    void OnApplicationFocus(bool hasFocus) override;

  private:
    /// Runs the checker and shows the no-internet screen when offline, hides it when online.
    platform::Routine waitForNetwork();

    bool _reloading = false;
};

}  // namespace game
