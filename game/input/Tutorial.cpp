/*
 * Show and Hide reach the scene's tutorial through the static Instance and do nothing when it is
 * empty; isActive makes a Hide without an earlier Show harmless.
 */
#include "game/input/Tutorial.h"

#include <cassert>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"

namespace game {

void Tutorial::Awake() {
    assert(gesture && "the tutorial template carries its hand");
    Instance = this;
    gameObject()->SetActive(false);
}

void Tutorial::OnDestroy() {
    // A tutorial that woke later may already have replaced Instance; its reference must survive
    // this one's end.
    if (Instance.get() == this)
        Instance.reset();
}

void Tutorial::Show() {
    Tutorial* tutorial = Instance.get();
    if (!tutorial)
        return;
    tutorial->gameObject()->SetActive(true);
    tutorial->isActive = true;
    platform::Transform* hand = tutorial->gesture->transform();
    // A repeated Show must not leave two endless slides moving one hand.
    platform::Tween::Kill(hand);
    hand->SetLocalPosition(HAND_START);
    platform::TweenLocalMove(hand, HAND_END, SLIDE_SECONDS)
        .SetEase(platform::Ease::Linear)
        .SetLoops(-1, platform::LoopType::Restart);
}

void Tutorial::Hide() {
    Tutorial* tutorial = Instance.get();
    if (!tutorial || !tutorial->isActive)
        return;
    tutorial->isActive = false;
    // With -1 loops the slide never ends by itself.
    platform::Tween::Kill(tutorial->gesture->transform());
    tutorial->gameObject()->SetActive(false);
}

}  // namespace game
