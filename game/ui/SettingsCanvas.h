#pragma once
// The settings popup: vibration, music and sounds, each a button whose icon shows the state
// (its own picture for on and for off, the off one struck through), saved at once; the privacy
// button opens the publisher SDK's privacy settings. Closing it destroys it; the pool takes no
// cuts while it is open.

#include "platform/render/Sprites.h"
#include "platform/scene/Component.h"

namespace platform {
class CanvasGroup;
class Image;
class Transform;
}  // namespace platform

namespace game {

class SettingsCanvas final : public platform::Behaviour {
  public:
    platform::Ref<platform::CanvasGroup> canvasGroup;
    platform::Ref<platform::Transform> popup;
    platform::SpritePtr vibrationOn, vibrationOff;
    platform::Ref<platform::Image> vibrationIcon;
    platform::SpritePtr musicOn, musicOff;
    platform::Ref<platform::Image> musicIcon;
    platform::SpritePtr soundsOn, soundsOff;
    platform::Ref<platform::Image> soundsIcon;

    void Show();
    void ToggleVibrations();
    void ToggleMusic();
    void ToggleSounds();
    void OnClickPrivacyPolicy();
    void OnClickBack();

  private:
    void UpdateIcons();
    bool _closed = false;
};

}  // namespace game
