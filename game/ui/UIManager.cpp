/*
 * Opens, hides and swaps the game's screens in answer to static calls. Each call takes the manager
 * from Instance and tests every reference before use, because a scene object or a popup may be
 * gone by then. Win, lose and the chest room switch the input off; in this code only the closing
 * of the chest room switches it on again. The network check runs as a coroutine started from
 * Start, from regained focus and from CheckInternet. ReloadScene ends the manager's life in the
 * scene through a flag that is set once and not cleared.
 */
#include "game/ui/UIManager.h"

#include "game/core/GameData.h"
#include "game/input/InputManager.h"
#include "game/meta/ChestRoomKeysManager.h"
#include "game/ui/ErrorCanvas.h"
#include "game/ui/GameCanvas.h"
#include "game/ui/HomeCanvas.h"
#include "game/ui/LeaderboardCanvas.h"
#include "game/ui/LoseCanvas.h"
#include "game/ui/NoInternetCanvas.h"
#include "game/ui/PauseCanvas.h"
#include "game/ui/SettingsCanvas.h"
#include "game/ui/ShadowCanvas.h"
#include "game/ui/ShopCanvas.h"
#include "game/ui/WinCanvas.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/PublisherSdk.h"
#include "platform/services/Reachability.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"

namespace game {
namespace {

constexpr float HUD_FADE_SECONDS = 0.25f;

/// A fresh screen from `prefab` under the manager, or nullptr.
template <class T>
T* Make(UIManager& manager, const platform::Template& prefab) {
    // Every call makes another object: nothing here looks for an earlier instance or removes one.
    // Callers that want to reuse a screen, such as the pause and no-internet ones, test their
    // field first.
    platform::GameObject* go = platform::Instantiate(prefab, manager.transform());
    return go ? go->GetComponentInChildren<T>(true) : nullptr;
}

/// A popup over the home screen (settings, leaderboard): the cross-promotion goes, the home
/// screen's controls take no taps while it is up, and a fresh one is made and shown.
template <class T>
void OpenOverHome(UIManager& manager, platform::Ref<T>& current, const platform::Template& prefab) {
    platform::PublisherSdk::Instance().HideCrossPromo();
    // PopupClosed is the counterpart that sets this flag back. A popup opened this way has to lead
    // to that call when it closes, or the home screen stays deaf to taps.
    if (HomeCanvas* home = manager.homeCanvas.get())
        if (platform::CanvasGroup* group = home->canvasGroup.get())
            group->interactable = false;
    current = Make<T>(manager, prefab);
    if (T* screen = current.get())
        screen->Show();
}

}  // namespace

void UIManager::Awake() {
    Instance = this;
}

void UIManager::OnDestroy() {
    // The test matters when a newer manager has already registered itself in Awake: destroying the
    // old one must not wipe the new registration.
    if (Instance == this)
        Instance.reset();
}

void UIManager::Start() {
    StartCoroutine(waitForNetwork());
    shadowCanvas = Make<ShadowCanvas>(*this, shadowCanvas_prefab);
    if (ShadowCanvas* shade = shadowCanvas.get())
        shade->FadeOut();
    // Level 1 goes without the cross-promotion. With the chest room open it is left out too, since
    // the close handler in ShowChestRoom asks for it later.
    if (GameData::level != 1 && !ChestRoomKeysManager::IsChestRoomOpen())
        ShowCrossPromo();
}

void UIManager::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        StartCoroutine(waitForNetwork());
        return;
    }
    // The pause screen is made on the first loss of focus and reused while it lives, so switching
    // away repeatedly does not stack copies.
    if (!pauseCanvas)
        pauseCanvas = Make<PauseCanvas>(*this, pauseCanvas_prefab);
    if (PauseCanvas* pause = pauseCanvas.get())
        pause->Pause();
}

void UIManager::CheckInternet() {
    StartCoroutine(waitForNetwork());
}

platform::Routine UIManager::waitForNetwork() {
    // The coroutine keeps its own reference, so both tests and the status read concern the checker
    // that was started, even if the field is changed during the wait.
    const platform::Ref<platform::ReachabilityChecker> checker = reachabilityChecker;
    if (!checker)
        co_return;
    co_await checker->CheckStatus();
    // The wait spans frames and the checker can be destroyed meanwhile, so it is tested again
    // before its status is read.
    if (!checker)
        co_return;
    switch (checker->status()) {
        case platform::ReachabilityStatus::Offline:
            // Several checks can find the device offline in a row; reusing the existing screen
            // keeps them from covering one another with copies.
            if (!noInternetCanvas)
                noInternetCanvas = Make<NoInternetCanvas>(*this, noInternetCanvas_prefab);
            if (NoInternetCanvas* screen = noInternetCanvas.get())
                screen->Show();
            break;
        case platform::ReachabilityStatus::VerifiedOnline:
            if (NoInternetCanvas* screen = noInternetCanvas.get())
                screen->Hide();
            break;
        // Any other status proves neither case, so a no-internet screen that is up stays up and
        // none is opened.
        default:
            break;
    }
}

void UIManager::StartPlaying() {
    UIManager* manager = Instance.get();
    if (!manager)
        return;
    platform::PublisherSdk::Instance().HideCrossPromo();
    if (HomeCanvas* home = manager->homeCanvas.get()) {
        home->Hide();
        home->OnPlayStarted();
    }
    GameCanvas* hud = manager->gameCanvas.get();
    if (!hud)
        return;
    hud->gameObject()->SetActive(true);
    if (platform::CanvasGroup* group = hud->canvasGroup.get()) {
        // The tween is given only its end value and reads its start through the getter, so the
        // alpha has to be 0 before the tween is made.
        group->alpha = 0.0f;
        platform::Tween::To([group] { return group->alpha; },
                            [group](float a) { group->alpha = a; }, 1.0f, HUD_FADE_SECONDS)
            .SetTarget(group);
    }
}

void UIManager::ShowWin() {
    UIManager* manager = Instance.get();
    if (!manager)
        return;
    SetInputEnabled(false);
    manager->winCanvas = Make<WinCanvas>(*manager, manager->winCanvas_prefab);
    if (WinCanvas* win = manager->winCanvas.get())
        win->Show();
    if (GameCanvas* hud = manager->gameCanvas.get())
        hud->Win();
}

void UIManager::ShowLose() {
    UIManager* manager = Instance.get();
    if (!manager)
        return;
    SetInputEnabled(false);
    // A win screen may already be up when the loss comes. Hiding it also stops its pending steps,
    // so a win that is still waiting there books no score.
    if (WinCanvas* win = manager->winCanvas.get())
        win->Hide();
    manager->loseCanvas = Make<LoseCanvas>(*manager, manager->loseCanvas_prefab);
    if (LoseCanvas* lose = manager->loseCanvas.get())
        lose->Show();
    if (GameCanvas* hud = manager->gameCanvas.get())
        if (platform::GameObject* retry = hud->retryButton.get())
            retry->SetActive(false);
}

void UIManager::Revived() {
    UIManager* manager = Instance.get();
    if (!manager)
        return;
    // Undoes the two visible changes of ShowLose. The input, which ShowLose also switched off, is
    // not touched here.
    if (LoseCanvas* lose = manager->loseCanvas.get())
        lose->Hide();
    if (GameCanvas* hud = manager->gameCanvas.get())
        if (platform::GameObject* retry = hud->retryButton.get())
            retry->SetActive(true);
}

void UIManager::ShowChestRoom(std::function<void()> onComplete) {
    // Without a screen manager the room still opens and play still follows it.
    if (UIManager* manager = Instance.get()) {
        platform::PublisherSdk::Instance().HideCrossPromo();
        SetInputEnabled(false);
        if (HomeCanvas* home = manager->homeCanvas.get())
            home->Hide();
    }
    // The handler owns the callback, because the room may close long after this call has returned.
    // Promotion, input and home screen are restored first, so `onComplete` runs last and can
    // change that state again, for instance by starting play.
    auto onClose = [onComplete = std::move(onComplete)] {
        ShowCrossPromo();
        SetInputEnabled(true);
        if (UIManager* now = Instance.get())
            if (HomeCanvas* home = now->homeCanvas.get())
                home->Show();
        // Calling an empty std::function throws, hence the test.
        if (onComplete)
            onComplete();
    };
    // With no key manager the handler runs at once, so the input goes off and on again within this
    // one call and `onComplete` still runs.
    if (ChestRoomKeysManager* keys = ChestRoomKeysManager::Instance())
        keys->TryOpenChestRoom(std::move(onClose));
    else
        onClose();
}

bool UIManager::VideoAvailableOrError() {
    // A false answer has already opened the error popup, so this belongs in a tap handler and not
    // in code that merely decides whether to draw a button.
    if (platform::PublisherSdk::Instance().IsRewardedVideoAvailable())
        return true;
    ShowError();
    return false;
}

void UIManager::ShowError() {
    UIManager* manager = Instance.get();
    if (!manager)
        return;
    manager->errorCanvas = Make<ErrorCanvas>(*manager, manager->errorCanvas_prefab);
    if (ErrorCanvas* error = manager->errorCanvas.get())
        error->Show();
}

void UIManager::ShowShop() {
    UIManager* manager = Instance.get();
    if (!manager)
        return;
    platform::PublisherSdk::Instance().HideCrossPromo();
    // The shop covers the whole screen and ends with a reload, which brings the home back.
    if (HomeCanvas* home = manager->homeCanvas.get())
        home->Hide();
    manager->shopCanvas = Make<ShopCanvas>(*manager, manager->shopCanvas_prefab);
    if (ShopCanvas* shop = manager->shopCanvas.get())
        shop->Show();
}

void UIManager::ShowSettings() {
    if (UIManager* manager = Instance.get())
        OpenOverHome(*manager, manager->settingsCanvas, manager->settingsCanvas_prefab);
}

void UIManager::ShowLeaderboard() {
    if (UIManager* manager = Instance.get())
        OpenOverHome(*manager, manager->leaderboardCanvas, manager->leaderboardCanvas_prefab);
}

void UIManager::PopupClosed() {
    UIManager* manager = Instance.get();
    if (HomeCanvas* home = manager ? manager->homeCanvas.get() : nullptr)
        if (platform::CanvasGroup* group = home->canvasGroup.get())
            group->interactable = true;
}

void UIManager::ShowCrossPromo() {
    // The chest room's close handler can run when no manager exists; the test then keeps the
    // promotion from appearing.
    if (Instance)
        platform::PublisherSdk::Instance().ShowCrossPromo();
}

void UIManager::ReloadScene() {
    UIManager* manager = Instance.get();
    // The flag is tested and set before the shade is made, so a second tap during the fade cannot
    // make a second shade or load the scene twice.
    if (!manager || manager->_reloading)
        return;
    manager->_reloading = true;
    manager->shadowCanvas = Make<ShadowCanvas>(*manager, manager->shadowCanvas_prefab);
    // The load normally follows the fade. If no shade could be made, the scene is loaded directly,
    // so the reload happens either way.
    if (ShadowCanvas* shade = manager->shadowCanvas.get())
        shade->FadeIn();
    else
        platform::SceneManager::LoadScene(ShadowCanvas::GAME_SCENE);
}

bool UIManager::IsReloading() {
    const UIManager* manager = Instance.get();
    return manager && manager->_reloading;
}

bool UIManager::IsInputEnabled() {
    const InputManager* input = InputManager::Instance.get();
    return input && input->enabled();
}

void UIManager::SetInputEnabled(bool enabled) {
    if (InputManager* input = InputManager::Instance.get())
        input->SetEnabled(enabled);
}

}  // namespace game
