#pragma once
// The chest room's best-reward panel: the picture of the best prize of the visit. Part of the
// chest room's reward module.

#include "platform/base/Color.h"
#include "platform/render/Sprites.h"
#include "platform/scene/Component.h"

namespace platform {
class Image;
}

namespace game {

class BestRewardArea final : public platform::Behaviour {
  public:
    platform::Ref<platform::Image> image;

    /// Shows `sprite` tinted with `color` as the best reward.
    void SetUp(platform::SpritePtr sprite, platform::Color color);
};

}  // namespace game
