#include "game/ui/HomeCanvas.h"

#include <fmt/format.h>

#include "game/core/GameData.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

namespace game {

void HomeCanvas::Start() {
    if (platform::Text* label = levelLabel.get())
        label->text = fmt::format("LEVEL {}", GameData::level);
}

void HomeCanvas::Show() {
    gameObject()->SetActive(true);
}

void HomeCanvas::Hide() {
    gameObject()->SetActive(false);
}

}  // namespace game
