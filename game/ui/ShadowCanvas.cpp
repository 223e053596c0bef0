/*
 * Fades one CanvasGroup in either direction and acts when the fade ends: FadeOut removes the
 * shade, FadeIn loads the game scene. Both go through FadeTo and use the group as the tween's
 * target.
 */
#include "game/ui/ShadowCanvas.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"

namespace game {
namespace {

constexpr float FADE_SECONDS = 0.5f;
constexpr float FADE_OUT_DELAY = 0.1f;

platform::Tween FadeTo(platform::CanvasGroup* group, float from, float to) {
    // Set at once, not by the tween, so the shade is already opaque during FadeOut's 0.1 s delay.
    group->alpha = from;
    return platform::Tween::To([group] { return group->alpha; },
                               [group](float a) { group->alpha = a; }, to, FADE_SECONDS)
        .SetTarget(group);
}

}  // namespace

void ShadowCanvas::FadeOut() {
    gameObject()->SetActive(true);
    platform::CanvasGroup* group = canvasGroup.get();
    if (!group)
        return;
    group->blocksRaycasts = false;
    platform::Tween::Kill(group);
    platform::Ref<platform::GameObject> self(gameObject());
    FadeTo(group, 1.0f, 0.0f).SetDelay(FADE_OUT_DELAY).OnComplete([self] {
        if (self)
            platform::Destroy(self.get());
    });
}

void ShadowCanvas::FadeIn() {
    gameObject()->SetActive(true);
    platform::CanvasGroup* group = canvasGroup.get();
    if (!group)
        return;
    group->blocksRaycasts = true;
    // Stops an earlier fade of the same group, so two tweens do not both write its alpha.
    platform::Tween::Kill(group);
    FadeTo(group, 0.0f, 1.0f).OnComplete([] { platform::SceneManager::LoadScene(GAME_SCENE); });
}

}  // namespace game
