/*
 * Sets an absolute scale from the game clock every frame, so a scale given to the object elsewhere
 * lasts only until the next update.
 */
#include "game/ui/UIScaleWave.h"

#include <cmath>

#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"

namespace game {

void UIScaleWave::Awake() {
    _text = GetComponent<platform::Text>();
}

void UIScaleWave::Update() {
    const float scale = 1.0f + _amount * std::sin(platform::Time::time() * _speed);
    transform()->SetLocalScale(glm::vec3(scale));
}

}  // namespace game
