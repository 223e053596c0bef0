/*
 * Shows how far the player has come towards the next fish. Show turns GameData::level into an
 * entry of `fishes` and a fraction, then animates the picture's fill and the percentage together
 * over the last tenth gained. Level 2 is a case of its own: the first fish fills up in one go.
 */
#include "game/ui/NewFishIndicator.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/core/GameData.h"
#include "game/ui/FishPopup.h"
#include "platform/base/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

constexpr float FADE_SECONDS = 0.25f;
constexpr float FILL_SECONDS = 1.0f;
constexpr int FIRST_FISH_LEVEL = 2;
constexpr int LEVELS_PER_FISH = 10;
constexpr int FIRST_COUNTED_LEVEL = 3;

}  // namespace

int NewFishIndicator::EntryAt(int nextLevel, int entries) {
    // Entry 0 belongs to level 2, hence the + 1: levels 3 to 12 give entry 1, 13 to 22 entry 2,
    // and 43 to 52 entry 5. A shorter list repeats its last fish.
    const int entry = (nextLevel - FIRST_COUNTED_LEVEL) / LEVELS_PER_FISH + 1;
    // The inner max keeps the upper bound from dropping below 0 for an empty list, as clamp needs
    // ordered bounds.
    return std::clamp(entry, 0, std::max(0, entries - 1));
}

float NewFishIndicator::FractionAt(int nextLevel) {
    // Level 3 gives 0.1, level 12 gives 1.0 and level 13 is back at 0.1. Levels below 3 make the
    // remainder negative and fall outside this range.
    return static_cast<float>((nextLevel - FIRST_COUNTED_LEVEL) % LEVELS_PER_FISH + 1) /
           static_cast<float>(LEVELS_PER_FISH);
}

void NewFishIndicator::Start() {
    Show();
}

void NewFishIndicator::Show() {
    gameObject()->SetActive(false);
    gameObject()->SetActive(true);
    if (platform::CanvasGroup* group = canvasGroup.get())
        platform::Tween::To([group] { return group->alpha; },
                            [group](float a) { group->alpha = a; }, 1.0f, FADE_SECONDS)
            .From(0.0f)
            .SetTarget(group);
    SpinShine(shineImage.get());

    const int level = GameData::level;
    // Must come before `fishes` is indexed below.
    if (level > LAST_LEVEL || fishes.empty()) {
        gameObject()->SetActive(false);
        return;
    }
    std::size_t entry = 0;
    float fromFill = 0.0f, toFill = 1.0f, fromPercent = 0.0f, toPercent = 100.0f;
    if (level != FIRST_FISH_LEVEL) {
        entry = static_cast<std::size_t>(EntryAt(level, static_cast<int>(fishes.size())));
        const float g = FractionAt(level);
        // For level 17 the fraction is 0.5. With minY 0.2 and maxY 0.8 the fill runs from 0.44 to
        // 0.5 while the label counts from 40% to 50%.
        const FishPlaceholder& fish = fishes[entry];
        const float span = fish.maxY - fish.minY;
        fromFill = fish.minY + (g - 0.1f) * span;
        toFill = fish.minY + g * span;
        fromPercent = 100.0f * g - 10.0f;
        toPercent = 100.0f * g;
    }
    for (platform::Image* image : {fishImage.get(), fishBgImage.get()})
        if (image)
            image->sprite = fishes[entry].sprite;
    if (platform::Image* image = fillImage.get()) {
        // The tween reads its start from the image, so the old fill has to be replaced first.
        image->SetFillAmount(fromFill);
        platform::Tween::To([image] { return image->fillAmount(); },
                            [image](float v) { image->SetFillAmount(v); }, toFill, FILL_SECONDS)
            .SetEase(platform::Ease::Linear)
            .SetTarget(image);
    }
    if (platform::Text* label = percentageLabel.get()) {
        label->text = fmt::format("{}%", platform::Mathf::RoundToInt(fromPercent));
        platform::Tween::Virtual(fromPercent, toPercent, FILL_SECONDS,
                                 [ref = platform::Ref<platform::Text>(label)](float v) {
                                     if (ref)
                                         ref->text =
                                             fmt::format("{}%", platform::Mathf::RoundToInt(v));
                                 })
            .SetEase(platform::Ease::Linear)
            .SetTarget(label);
    }
}

}  // namespace game
