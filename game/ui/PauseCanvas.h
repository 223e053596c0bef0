#pragma once
// The pause screen: when the window loses focus the game stops behind a shade that reads
// "Tap to continue", and a tap on it lets the game go on exactly where it was. It takes the
// pause hold of the time scale only, so an advert or a rewarded video that closes meanwhile
// does not start the game behind the shade, and the pause ending does not end theirs.

#include "platform/scene/Component.h"

namespace platform {
class CanvasGroup;
}

namespace game {

class PauseCanvas final : public platform::Behaviour {
  public:
    static constexpr const char* TEXT = "Tap to continue";

    platform::Ref<platform::CanvasGroup> canvasGroup;

    /// Up, the pause hold taken and the input off (its state recorded). Again while up: nothing.
    void Pause();
    /// Down, the pause hold released and the input as it was. Nothing unless paused.
    void Resume();
    bool IsPaused() const { return _paused; }

  protected:
    void OnDestroy() override;

  private:
    bool _paused = false;
    bool _inputWasEnabled = false;
};

}  // namespace game
