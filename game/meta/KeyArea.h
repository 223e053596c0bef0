#pragma once
// The chest room's row of keys: a lit key for each chest the player may still open, dim slots
// for the keys spent. Part of the chest room's reward module.

#include <vector>

#include "platform/render/Sprites.h"
#include "platform/scene/Component.h"
#include "platform/scene/Resources.h"

namespace platform {
class Image;
}

namespace game {

class KeyArea final : public platform::Behaviour {
  public:
    /// A key slot (an Image, drawn lit or dim), made under this object when the row is short.
    platform::Template key_prefab;
    /// The row's slots, left to right.
    std::vector<platform::Ref<platform::Image>> keys;
    platform::SpritePtr litSprite;
    platform::SpritePtr dimSprite;

    /// Lights the first `count` keys (and puts out the rest), adding slots when the row has
    /// fewer than `count`.
    void SetKeys(int count);
    /// Puts out the first lit key; false when none is lit.
    bool UseAKey();
    /// At least one key is lit.
    bool IsAKeyAvailable() const;
    /// Keys lit now.
    int LitKeys() const;

  private:
    void Refresh();
    /// Lays the slots out in one centred row.
    void Layout();

    std::vector<bool> _lit;
};

}  // namespace game
