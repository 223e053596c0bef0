/*
 * Shows the saved diamonds and answers shop events with short tweens. Shakes are bound to the
 * bar's transform, pops to the label's transform and flashes to the text itself, so each kind can
 * be killed without touching the others. The methods only display: whoever calls them changes
 * GameData first.
 */
#include "game/ui/DiamondBar.h"

#include "game/core/GameData.h"
#include "game/core/StringExtension.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

constexpr float SHAKE_SECONDS = 0.5f;
constexpr float SHAKE_STRENGTH = 10.0f;
constexpr int SHAKE_VIBRATO = 10;
constexpr float SHAKE_RANDOMNESS = 90.0f;
constexpr float FLASH_SECONDS = 0.5f;
constexpr float POP_FROM = 1.5f;
constexpr float POP_SECONDS = 0.2f;
constexpr float REWARD_DELAY = 0.5f;
constexpr platform::Color RED{1.0f, 0.0f, 0.0f, 1.0f};
constexpr platform::Color GREEN{0.0f, 1.0f, 0.0f, 1.0f};

// Jumps to `from` and fades back to white. The Ref guards both accessors against a destroyed text,
// and the text as target lets Kill(text) find the flash.
void Flash(platform::Text* text, platform::Color from, float delay) {
    const platform::Ref<platform::Text> ref(text);
    platform::Tween::To([ref] { return ref ? ref->color : platform::Color::White(); },
                        [ref](platform::Color c) {
                            if (ref)
                                ref->color = c;
                        },
                        platform::Color::White(), FLASH_SECONDS)
        .From(from)
        .SetDelay(delay)
        .SetTarget(text);
}

}  // namespace

void DiamondBar::Refresh() {
    if (platform::Text* text = label.get())
        text->text = StringExtension::ToCurrency(GameData::diamonds());
}

void DiamondBar::NotEnoughDiamonds() {
    // An earlier shake is ended first, so quick repeated taps do not pile shakes onto one
    // position.
    platform::Tween::Kill(transform(), true);
    platform::TweenShakePosition(transform(), SHAKE_SECONDS, SHAKE_STRENGTH, SHAKE_VIBRATO,
                                 SHAKE_RANDOMNESS, true);
    if (platform::Text* text = label.get()) {
        platform::Tween::Kill(text, true);
        Flash(text, RED, 0.0f);
    }
}

void DiamondBar::Bought() {
    Refresh();
    platform::Text* text = label.get();
    if (!text)
        return;
    // Two kills are needed: the flash is bound to the text, the pop to its transform.
    platform::Tween::Kill(text, true);
    platform::Tween::Kill(text->transform(), true);
    platform::TweenScale(text->transform(), 1.0f, POP_SECONDS).From(POP_FROM);
    Flash(text, RED, 0.0f);
}

void DiamondBar::AddDiamonds() {
    platform::Text* text = label.get();
    if (!text)
        return;
    const platform::Ref<DiamondBar> self(this);
    // Refresh waits for the tween's start, so the old count stays up during the 0.5 s delay and
    // the new one arrives with the pop and the green flash.
    platform::TweenScale(text->transform(), 1.0f, POP_SECONDS)
        .From(POP_FROM)
        .SetDelay(REWARD_DELAY)
        .OnStart([self] {
            if (self)
                self->Refresh();
        });
    Flash(text, GREEN, REWARD_DELAY);
}

void DiamondBar::OnDestroy() {
    platform::Tween::Kill(transform());
    if (platform::Text* text = label.get()) {
        platform::Tween::Kill(text);
        platform::Tween::Kill(text->transform());
    }
}

}  // namespace game
