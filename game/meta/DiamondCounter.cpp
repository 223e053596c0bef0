/*
 * Shows a total that may trail the saved one while diamonds are landing. Add raises it and starts
 * a pulse that Update plays down in real time; Sync jumps straight to the saved total.
 */
#include "game/meta/DiamondCounter.h"

#include <algorithm>

#include "game/core/GameData.h"
#include "game/core/StringExtension.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

constexpr float PULSE_SECONDS = 0.15f;
constexpr float PULSE_SCALE = 0.2f;

}  // namespace

void DiamondCounter::Start() {
    Sync();
}

void DiamondCounter::Sync() {
    _shown = GameData::diamonds();
    Write();
}

void DiamondCounter::Add(std::int32_t amount) {
    // With 110 shown and 120 saved, adding 25 stops at 120.
    _shown = std::min(_shown + amount, GameData::diamonds());
    _pulse = PULSE_SECONDS;
    Write();
}

void DiamondCounter::Update() {
    if (_pulse <= 0.0f)
        return;
    // Stops at 0, so the last step writes a scale of exactly 1. Halfway, at 0.075 s, it is 1 + 0.2
    // * 0.5 = 1.1.
    _pulse = std::max(0.0f, _pulse - platform::Time::unscaledDeltaTime());
    if (platform::RectTransform* t = target.get())
        t->SetLocalScale(glm::vec3{1.0f + PULSE_SCALE * _pulse / PULSE_SECONDS,
                                   1.0f + PULSE_SCALE * _pulse / PULSE_SECONDS, 1.0f});
}

void DiamondCounter::Write() {
    if (platform::Text* text = label.get())
        text->text = StringExtension::ToCurrency(_shown);
}

}  // namespace game
