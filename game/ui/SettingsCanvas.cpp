/*
 * Drives a popup that flips stored settings and shows them back. Each toggle writes the new value
 * to GameData or SoundManager and then calls UpdateIcons, which reads the state afresh instead of
 * keeping a copy, so it must follow the write. Show turns game input off and OnClickBack turns it
 * on again, so the two belong together.
 */
#include "game/ui/SettingsCanvas.h"

#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/ui/Feedback.h"
#include "game/ui/UIManager.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Haptics.h"
#include "platform/services/PublisherSdk.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"

namespace game {
namespace {

constexpr float POP_FROM = 0.5f;
constexpr float POP_SECONDS = 0.25f;
constexpr float POP_OVERSHOOT = 2.0f;

void ShowState(const platform::Ref<platform::Image>& icon, const platform::SpritePtr& on,
               const platform::SpritePtr& off, bool isOn) {
    if (platform::Image* image = icon.get())
        image->sprite = isOn ? on : off;
}

void PlayClickSound() {
    if (SoundManager* sound = SoundManager::Instance())
        SoundManager::PlayOneShot(sound->click);
}

}  // namespace

void SettingsCanvas::UpdateIcons() {
    ShowState(vibrationIcon, vibrationOn, vibrationOff, GameData::vibration());
    ShowState(musicIcon, musicOn, musicOff, SoundManager::IsMusicEnabled());
    ShowState(soundsIcon, soundsOn, soundsOff, SoundManager::IsSoundEnabled());
}

void SettingsCanvas::Show() {
    PlayWhoosh();
    // The icons are set before the popup is activated, so it appears with the current state.
    UpdateIcons();
    UIManager::SetInputEnabled(false);
    gameObject()->SetActive(true);
    // Grows from half size to full size in 0.25 s; OutBack carries it a little past 1 before it
    // settles.
    if (platform::Transform* panel = popup.get())
        platform::TweenScale(panel, 1.0f, POP_SECONDS)
            .From(POP_FROM)
            .SetEase(platform::Ease::OutBack, POP_OVERSHOOT);
}

void SettingsCanvas::ToggleVibrations() {
    PlayClickSound();
    GameData::vibration(!GameData::vibration());
    platform::Haptics::Medium();
    UpdateIcons();
}

void SettingsCanvas::ToggleMusic() {
    SoundManager* sound = SoundManager::Instance();
    if (!sound)
        return;
    // hasMusic reads without an argument and writes with one. The flag flips before the branch
    // below, which starts or stops the track by the new value.
    sound->hasMusic(!sound->hasMusic());
    PlayClickSound();
    platform::Haptics::Medium();
    UpdateIcons();
    if (sound->hasMusic())
        SoundManager::PlayBackgroundMusic();
    else
        SoundManager::StopBackgroundMusic();
}

void SettingsCanvas::ToggleSounds() {
    SoundManager* sound = SoundManager::Instance();
    if (!sound)
        return;
    sound->hasSound(!sound->hasSound());
    platform::Haptics::Medium();
    UpdateIcons();
    // Heard only when sounds are now on.
    PlayClickSound();
}

void SettingsCanvas::OnClickPrivacyPolicy() {
    PlayClick();
    platform::PublisherSdk::Instance().ShowPrivacySettings();
}

void SettingsCanvas::OnClickBack() {
    // A second press returns here; otherwise PopupClosed and ShowCrossPromo would run twice for
    // one popup.
    if (_closed)
        return;
    _closed = true;
    PlayClickSound();
    UIManager::SetInputEnabled(true);
    platform::Haptics::Medium();
    platform::Destroy(gameObject());
    UIManager::PopupClosed();
    UIManager::ShowCrossPromo();
}

}  // namespace game
