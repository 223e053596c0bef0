#pragma once
// The revive offer of the lose screen: a ring that empties in four seconds around the revive
// button. The revive button plays a rewarded video that puts the level back into play; the no
// button, or the ring running out, goes on to the retry button.

#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/Resources.h"
#include "platform/tween/Tween.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace game {

class ReviveCountdown final : public platform::Behaviour {
  public:
    static constexpr float COUNTDOWN_SECONDS = 4.0f;

    platform::Ref<platform::Image> radial;
    platform::Ref<platform::Text> reviveLabel;
    platform::Tween toReviveTween;
    /// Made where the revive was granted.
    platform::Template particles_prefab;
    /// Run when no revive happens.
    std::function<void()> callback;

    /// Stores the callback and starts the countdown.
    void Show(std::function<void()> callbackDelegate);
    /// The revive button: a rewarded video; granted, the level plays on.
    void Revive();
    /// The no button.
    void OnClickNo();
    /// Closes the offer and goes on (after an interstitial from level 3 on).
    void ReviveNo();

  protected:
    void OnEnable() override;

  private:
    /// Ends the offer once: the countdown stopped and hidden. False when it had already ended.
    bool Close();
    void RunCallback();

    bool _closed = false;
};

}  // namespace game
