/*
 * Splits the saved diamonds once, at start, between two labels: with 130 saved and 30 from the
 * level they read "+30" and "100". The counter never goes below 0.
 */
#include "game/ui/DiamondsInLevel.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/core/GameData.h"
#include "game/ui/DiamondBar.h"
#include "platform/ui/Text.h"

namespace game {

void DiamondsInLevel::Start() {
    if (platform::Text* text = label.get())
        text->text = fmt::format("+{}", GameData::diamondsInLevel);
    if (DiamondBar* counter = bar.get())
        if (platform::Text* count = counter->label.get())
            count->text =
                fmt::format("{}", std::max(0, GameData::diamonds() - GameData::diamondsInLevel));
}

}  // namespace game
