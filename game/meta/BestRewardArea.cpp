/*
 * Puts a sprite and a tint on the panel's image, and does nothing while no image is set.
 */
#include "game/meta/BestRewardArea.h"

#include <utility>

#include "platform/ui/Image.h"

namespace game {

void BestRewardArea::SetUp(platform::SpritePtr sprite, platform::Color color) {
    if (platform::Image* picture = image.get()) {
        picture->sprite = std::move(sprite);
        picture->color = color;
    }
}

}  // namespace game
