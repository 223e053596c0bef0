/*
 * Drives a looping counter: a linear tween moves a value, and every frame that value becomes a
 * whole number, written to the label and to GameData::addxBalls together. Start launches the
 * counter and the pulse, Update publishes the number, and Stop publishes it one last time before
 * killing both.
 */
#include "game/ui/AddxBallsButtonRV.h"

#include <cmath>

#include <fmt/format.h>

#include "game/core/GameData.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

// The ends lie inside the rounding range of 1 and 5, so the count never leaves 1 to 5: 0.65 rounds
// to 1 and 5.45 to 5.
constexpr float RUN_FROM = 0.65f;
constexpr float RUN_TO = 5.45f;
constexpr float RUN_SECONDS = 2.0f;
constexpr float PULSE_SCALE = 1.06f;
constexpr float PULSE_SECONDS = 0.5f;

}  // namespace

int AddxBallsButtonRV::CountAt(float value) {
    // std::nearbyint rounds halves to the even neighbour in the default rounding mode.
    return static_cast<int>(std::nearbyint(value));
}

void AddxBallsButtonRV::Start() {
    platform::Ref<AddxBallsButtonRV> self(this);
    tweener = platform::Tween::Virtual(RUN_FROM, RUN_TO, RUN_SECONDS,
                                       [self](float v) {
                                           if (self)
                                               self->_value = v;
                                       })
                  .SetEase(platform::Ease::Linear)
                  .SetLoops(-1, platform::LoopType::Restart)
                  .SetTarget(this);
    if (platform::Transform* t = tweenAnimation.get())
        platform::TweenScale(t, PULSE_SCALE, PULSE_SECONDS)
            .SetEase(platform::Ease::InOutSine)
            .SetLoops(-1, platform::LoopType::Yoyo);
    // Publishes at once from the initial 0.65, so the label and GameData start at 1.
    Update();
}

void AddxBallsButtonRV::Update() {
    if (_stopped)
        return;
    GameData::addxBalls = CountAt(_value);
    if (platform::Text* text = label.get())
        text->text = fmt::format("+ {}", GameData::addxBalls);
}

void AddxBallsButtonRV::Stop() {
    if (_stopped)
        return;
    // Must come before _stopped is set, since Update returns early afterwards.
    Update();
    _stopped = true;
    if (platform::Transform* t = tweenAnimation.get())
        platform::Tween::Kill(t);
    tweener.Kill();
}

void AddxBallsButtonRV::OnDestroy() {
    tweener.Kill();
}

}  // namespace game
