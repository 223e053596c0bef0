/*
 * Runs the panel around a visit: it prepares the rewards, pays them, offers the buttons and
 * reports the close. Show shuffles the rewards and hands over to the view; each opened chest comes
 * back through CollectReward, which pays the front reward and lets the view choose between
 * waiting, ShowButtons and a delayed Hide. The shown flag makes clicks and video results that
 * arrive after the close do nothing.
 */
#include "game/meta/ChestRoomAdapter.h"

#include <algorithm>
#include <utility>

#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/ListExtensions.h"
#include "game/core/RemoteConfigLoader.h"
#include "game/meta/ChestRoomView.h"
#include "game/ui/Feedback.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/services/PublisherSdk.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"

namespace game {

ChestRoomAdapter* ChestRoomAdapter::Instance() {
    // A panel that Awake marked as a duplicate is refused, so the lookup can't store one that is
    // due to be destroyed.
    if (!_instance)
        if (ChestRoomAdapter* found = platform::FindObjectOfType<ChestRoomAdapter>(true);
            found && !found->_duplicate)
            _instance = found;
    return _instance.get();
}

void ChestRoomAdapter::Awake() {
    if (_instance && _instance.get() != this) {
        _duplicate = true;
        platform::Destroy(gameObject());
        return;
    }
    _instance = this;
    platform::DontDestroyOnLoad(gameObject());
    if (platform::CanvasGroup* group = canvasGroup.get()) {
        group->alpha = 0.0f;
        group->interactable = false;
    }
    // The panel stays inactive until Show switches it on.
    gameObject()->SetActive(false);
}

void ChestRoomAdapter::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the panel that lives on.
    if (_instance.get() == this)
        _instance.reset();
}

void ChestRoomAdapter::Show(std::function<void()> onClose) {
    _callback = std::move(onClose);
    _bestReward = defaultBestReward;
    _rewardsLeft = defaultRewards;
    // The best reward joins before the shuffle, so it can come up at any point of the visit. With
    // 8 ordinary rewards the list holds 9.
    _rewardsLeft.push_back(_bestReward);
    ListExtensions::Shuffle(_rewardsLeft);
    _shown = true;
    gameObject()->SetActive(true);
    _fade = 0.0f;
    if (platform::CanvasGroup* group = canvasGroup.get()) {
        group->interactable = true;
        group->alpha = 0.0f;
    }
    // Clears the buttons, and any timer for them, before the view sets up the new visit.
    HideButtons();
    if (ChestRoomView* view = chestRoomView.get())
        view->OnOpen();
}

void ChestRoomAdapter::Update() {
    // The fade-in, on real time.
    if (!_shown || _fade >= FADE_SECONDS)
        return;
    // Capped so that the fade ends at an alpha of exactly 1; after 0.25 s it is 0.25 / 0.5 = 0.5.
    _fade = std::min(FADE_SECONDS, _fade + platform::Time::unscaledDeltaTime());
    if (platform::CanvasGroup* group = canvasGroup.get())
        group->alpha = _fade / FADE_SECONDS;
}

void ChestRoomAdapter::Hide() {
    if (platform::CanvasGroup* group = canvasGroup.get())
        group->alpha = 0.0f;
    HideButtons();
    // Cleared before the callback runs, so that a callback which calls Show leaves the flag true.
    _shown = false;
    gameObject()->SetActive(false);
    // Taken out first: the callback may open the room again.
    if (std::function<void()> callback = std::exchange(_callback, nullptr))
        callback();
}

void ChestRoomAdapter::ShowButtons() {
    if (platform::GameObject* rv = rvButton.get())
        rv->SetActive(true);
    if (platform::GameObject* no = noThanksButton.get())
        no->SetActive(false);
    // A repeated call restarts the wait instead of running two timers.
    if (_buttonTweens)
        StopCoroutine(_buttonTweens);
    _buttonTweens = StartCoroutine(ShowNoThanksLater());
}

platform::Routine ChestRoomAdapter::ShowNoThanksLater() {
    co_await platform::WaitForSecondsRealtime{NO_THANKS_DELAY_SECONDS};
    // The wait is over, so the handle is dropped and later calls have nothing to stop.
    _buttonTweens = {};
    if (platform::GameObject* no = noThanksButton.get())
        no->SetActive(true);
}

void ChestRoomAdapter::HideButtons() {
    // A timer left running would bring the no-thanks button back after both were withdrawn.
    if (_buttonTweens)
        StopCoroutine(_buttonTweens);
    if (platform::GameObject* rv = rvButton.get())
        rv->SetActive(false);
    if (platform::GameObject* no = noThanksButton.get())
        no->SetActive(false);
}

void ChestRoomAdapter::OnNoThanksClicked() {
    if (!_shown)
        return;
    PlayClick();
    Hide();
}

void ChestRoomAdapter::OnRVClicked() {
    if (!_shown)
        return;
    PlayClick();
    // The result may come after the panel is gone or the room has closed, so the callback holds a
    // reference and checks both again. An unsuccessful video leaves the buttons as they are, and
    // the player can choose again.
    platform::PublisherSdk::Instance().ShowRewardedVideo(
        PLACEMENT, [self = platform::Ref<ChestRoomAdapter>(this)](bool success) {
            ChestRoomAdapter* room = self.get();
            if (!success || !room || !room->_shown)
                return;
            room->HideButtons();
            if (ChestRoomView* view = room->chestRoomView.get())
                view->FillUpKeys();
        });
}

// Only looks at the front reward; CollectReward removes it. A chest must therefore read its
// content before collecting.
ChestRoomAdapter::RewardInfo ChestRoomAdapter::NextReward() const {
    return _rewardsLeft.empty() ? RewardInfo{} : _rewardsLeft.front();
}

void ChestRoomAdapter::CollectReward() {
    if (!_rewardsLeft.empty()) {
        // The amount is paid before the erase, which would put the following reward at the front.
        AddCurrency(_rewardsLeft.front().Amount);
        StartCoroutine(PlayBigGemLater());
        _rewardsLeft.erase(_rewardsLeft.begin());
    }
    // Runs even when no reward was left, so a grid with more chests than rewards can still reach
    // its close.
    if (ChestRoomView* view = chestRoomView.get())
        view->OnChestOpened();
}

platform::Routine ChestRoomAdapter::PlayBigGemLater() {
    co_await platform::WaitForSecondsRealtime{BIG_GEM_SOUND_DELAY_SECONDS};
    PlaySound(BigGemSound);
}

void ChestRoomAdapter::AddCurrency(std::int32_t amount) {
    GameData::diamonds(GameData::diamonds() + amount);
}

bool ChestRoomAdapter::IsInAB() {
    return RemoteConfigLoader::ABTestConfig.ChestRoomEnabled;
}

std::int32_t ChestRoomAdapter::GetCurrentLevel() {
    return GameData::level;
}

void ChestRoomAdapter::PlaySound(const platform::AudioClipPtr& clip) {
    SoundManager::PlayOneShot(clip);
}

}  // namespace game
