#pragma once
// The loading screen of the scene before the game scene: its bar fills while the remote
// configuration arrives, then its shade covers the screen and loads the game scene. No pool is
// built before the configuration is in, so the first level of a run follows its switches.

#include "platform/scene/Component.h"
#include "platform/time/Coroutine.h"
#include "platform/tween/Tween.h"

namespace platform {
class RectTransform;
}

namespace game {

class ShadowCanvas;

class LoadingCanvas final : public platform::Behaviour {
  public:
    /// The bar fills in FILL_SECONDS, or in SLOW_FILL_SECONDS when the start took longer than
    /// SLOW_START_SECONDS (real time).
    static constexpr float FILL_SECONDS = 1.0f;
    static constexpr float SLOW_FILL_SECONDS = 2.0f;
    static constexpr float SLOW_START_SECONDS = 4.0f;

    /// The fill of the bar: full when its upper anchor reaches (1, 1).
    platform::Ref<platform::RectTransform> slider;
    /// The shade of the loading scene.
    platform::Ref<ShadowCanvas> shadowCanvas;
    /// The running fill tween.
    platform::Tween tweener;
    /// Set when the fill tween has completed.
    bool preloadFinished = false;

    /// Resumes the fill (the privacy screen closed).
    void SetEnabled();
    /// Pauses the fill (the privacy screen opened).
    void SetDisabled();

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    platform::Routine WaitForLoading();
};

}  // namespace game
