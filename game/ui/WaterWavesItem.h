#pragma once
// One picture the water-waves panel can show: its caption, the picture, and the water picture
// under it (none: the water mirrors the picture).

#include <string>

#include "platform/render/Draw.h"

namespace game {

struct WaterWavesItem {
    std::string Name;
    platform::SpritePtr PhotoSprite;
    platform::SpritePtr WaterSprite;
};

}  // namespace game
