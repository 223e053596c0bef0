/*
 * Brings in a popup with a scale, a fade and a turning shine, then reloads the scene once when its
 * button is pressed. Show activates the object before starting the tweens.
 */
#include "game/ui/FishPopup.h"

#include "game/ui/Feedback.h"
#include "game/ui/UIManager.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace game {
namespace {

constexpr float POP_SECONDS = 0.25f;
constexpr float SHINE_TURN_SECONDS = 7.5f;

}  // namespace

void SpinShine(platform::Image* shine) {
    if (!shine)
        return;
    platform::Transform* t = shine->transform();
    // Ends an earlier spin, so a second call does not add its turning to the first.
    platform::Tween::Kill(t);
    // Linear easing and incremental loops join the turns without a pause or a jump, at a steady 48
    // degrees a second.
    platform::TweenLocalRotate(t, {0.0f, 0.0f, -360.0f}, SHINE_TURN_SECONDS,
                               platform::RotateMode::LocalAxisAdd)
        .SetEase(platform::Ease::Linear)
        .SetLoops(-1, platform::LoopType::Incremental);
}

void FishPopup::Show() {
    PlayWhoosh();
    gameObject()->SetActive(true);
    if (platform::Transform* panel = popup.get())
        platform::TweenScale(panel, 1.0f, POP_SECONDS).From(0.0f).SetEase(platform::Ease::OutBack);
    if (platform::CanvasGroup* group = canvasGroup.get())
        platform::Tween::To([group] { return group->alpha; },
                            [group](float a) { group->alpha = a; }, 1.0f, POP_SECONDS)
            .From(0.0f)
            .SetTarget(group);
    SpinShine(shineImage.get());
}

void FishPopup::Collect() {
    if (_collected || UIManager::IsReloading())
        return;
    // Set before the reload, so a second tap cannot ask for another.
    _collected = true;
    PlayClick();
    UIManager::ReloadScene();
}

}  // namespace game
