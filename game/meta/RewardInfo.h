#pragma once
// One reward of the chest room: the picture it is shown with and the diamonds it grants.

#include <cstdint>

#include "platform/render/Sprites.h"

namespace game {

struct RewardInfo {
    /// The picture shown for the reward.
    platform::SpritePtr Sprite;
    /// Diamonds granted.
    std::int32_t Amount = 0;
};

}  // namespace game
