/*
 * Sweeps the arrow over the multipliers and keeps GameData::bonus in step with it. OnEnable builds
 * an endless sequence whose every update calls UpdateValue, which turns the arrow's x into a slot
 * and refreshes the labels when the slot changes. Stop, also called on disable, kills the
 * sequence, so the bonus stays at the last value read.
 */
#include "game/ui/MultiplierIndicator.h"

#include <fmt/format.h>

#include "game/core/GameData.h"
#include "platform/base/Mathf.h"
#include "platform/services/Haptics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

/// Upper bounds of the slots 0 to 5 (slot 6 is everything from 200 on).
constexpr std::array<float, 6> SLOT_ENDS{-200.0f, -120.0f, -40.0f, 40.0f, 120.0f, 200.0f};
// One entry more than SLOT_ENDS, so every slot SlotAt can return, 0 to 6, has a multiplier.
constexpr std::array<float, 7> MULTIPLIERS{2.0f, 3.0f, 4.0f, 5.0f, 4.0f, 3.0f, 2.0f};
constexpr platform::Color CURRENT_COLOR{0.5f, 0.5f, 0.5f, 1.0f};

}  // namespace

// Counts the bounds at or below x. At 39 three are passed, giving slot 3 and x5; at exactly 40 a
// fourth is, giving slot 4 and x4.
int MultiplierIndicator::SlotAt(float x) {
    int slot = 0;
    while (slot < static_cast<int>(SLOT_ENDS.size()) &&
           x >= SLOT_ENDS[static_cast<std::size_t>(slot)])
        ++slot;
    return slot;
}

float MultiplierIndicator::MultiplierAt(float x) {
    return MULTIPLIERS[static_cast<std::size_t>(SlotAt(x))];
}

void MultiplierIndicator::OnEnable() {
    platform::RectTransform* pointer = arrow.get();
    if (!pointer)
        return;
    const auto to = [pointer](float x) {
        return platform::Tween::To(
                   [pointer] { return pointer->anchoredPosition().x; },
                   [pointer](float v) {
                       // Only x is tweened; y is read back each time so the arrow keeps its
                       // height.
                       pointer->SetAnchoredPosition({v, pointer->anchoredPosition().y});
                   },
                   x, STEP_SECONDS)
            .SetEase(platform::Ease::Linear);
    };
    // Four legs of 0.5 s make a 2 s loop. It ends at x = 0, where the second leg also ends, so a
    // restart shows no jump when the arrow was laid out at 0.
    sequenceTween = platform::Sequence::Create()
                        .Append(to(REACH))
                        .Append(to(0.0f))
                        .Append(to(-REACH))
                        .Append(to(0.0f))
                        .SetEase(platform::Ease::Linear)
                        .SetLoops(-1, platform::LoopType::Restart)
                        .SetTarget(this)
                        .OnUpdate([self = platform::Ref<MultiplierIndicator>(this)] {
                            if (self)
                                self->UpdateValue();
                        });
}

void MultiplierIndicator::OnDisable() {
    Stop();
}

void MultiplierIndicator::UpdateValue() {
    platform::RectTransform* pointer = arrow.get();
    if (!pointer)
        return;
    const float x = pointer->anchoredPosition().x;
    const int slot = SlotAt(x);
    // Written on every update, ahead of the early return below, which spares only the haptic and
    // the labels.
    GameData::bonus = MultiplierAt(x);
    if (slot == previousIndex)
        return;
    platform::Haptics::Medium();
    previousIndex = slot;
    // With 12 diamonds under x5 this reads "+60".
    if (platform::Text* plus = plusLabel.get())
        plus->text = fmt::format(
            "+{}", platform::Mathf::RoundToInt(GameData::bonus *
                                               static_cast<float>(GameData::diamondsInLevel)));
    if (platform::Text* claim = claimLabel.get())
        claim->text = fmt::format("CLAIM  <size=30>X</size>{}", static_cast<int>(GameData::bonus));
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (platform::Text* label = labels[i].get())
            label->color = static_cast<int>(i) == slot ? CURRENT_COLOR : platform::Color::White();
}

void MultiplierIndicator::Stop() {
    if (sequenceTween)
        sequenceTween.Kill();
}

}  // namespace game
