/*
 * Fills the loading bar and starts the shade once both the bar and the remote configuration are
 * done. Start launches the fill tween and the waiting coroutine side by side; they meet in
 * `preloadFinished`. Opening the privacy screen pauses the tween, which also holds back the shade,
 * since the flag is set only when the fill completes.
 */
#include "game/ui/LoadingCanvas.h"

#include "game/core/RemoteConfigLoader.h"
#include "game/ui/ShadowCanvas.h"
#include "platform/services/PublisherSdk.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"

namespace game {

void LoadingCanvas::Start() {
    if (platform::RectTransform* bar = slider.get()) {
        // A start at 4.5 s gets the 2 s fill; one at exactly 4 s still gets the 1 s fill.
        const float seconds = platform::Time::realtimeSinceStartup() > SLOW_START_SECONDS
                                  ? SLOW_FILL_SECONDS
                                  : FILL_SECONDS;
        tweener = platform::Tween::To([bar] { return bar->anchorMax(); },
                                      [bar](glm::vec2 v) { bar->SetAnchorMax(v); },
                                      glm::vec2{1.0f, 1.0f}, seconds)
                      .SetEase(platform::Ease::Linear)
                      .SetTarget(bar)
                      .OnComplete([self = platform::Ref<LoadingCanvas>(this)] {
                          if (self)
                              self->preloadFinished = true;
                      });
    } else {
        // Without a bar no tween would ever set the flag, and WaitForLoading would wait forever.
        preloadFinished = true;
    }
    platform::PublisherSdk& sdk = platform::PublisherSdk::Instance();
    const platform::Ref<LoadingCanvas> self(this);
    sdk.onPrivacySettingsOpened.Add(
        [self] {
            if (self)
                self->SetDisabled();
        },
        this);
    sdk.onPrivacySettingsClosed.Add(
        [self] {
            if (self)
                self->SetEnabled();
        },
        this);
    StartCoroutine(WaitForLoading());
}

void LoadingCanvas::OnDestroy() {
    // Current may give null where Start used Instance, so the handlers are removed only if the
    // service is still there.
    if (platform::PublisherSdk* sdk = platform::PublisherSdk::Current()) {
        sdk->onPrivacySettingsOpened.RemoveOwner(this);
        sdk->onPrivacySettingsClosed.RemoveOwner(this);
    }
}

void LoadingCanvas::SetEnabled() {
    tweener.Play();
}

void LoadingCanvas::SetDisabled() {
    tweener.Pause();
}

platform::Routine LoadingCanvas::WaitForLoading() {
    co_await platform::WaitUntil{
        [this] { return preloadFinished && RemoteConfigLoader::IsInitialized(); }};
    if (ShadowCanvas* shade = shadowCanvas.get())
        shade->FadeIn();
}

}  // namespace game
