#pragma once
// The content of one chest as the room shows it: a diamond amount, or the preview of an item.
// Its parts are found by child order: 0 the "special" highlight, 1 the closed chest, 2 the
// diamond group (its child 0 the amount's label), 3 the item group (its child 0 the holder of
// the item's model).

#include <cstdint>

#include "platform/scene/Component.h"

namespace platform {
class GameObject;
}

namespace game {

class ChestItemView final : public platform::Behaviour {
  public:
    struct ChestItemData {
        /// Diamonds.
        std::int32_t gem = 0;
        /// The identity of an item reward (none for diamonds).
        const void* itemId = nullptr;
        /// A model to show instead of the diamond amount; may be none.
        platform::Ref<platform::GameObject> itemPreview;
    };

    ChestItemData data;

    /// Stores `data` and shows the chest closed: the highlight only when `isSpecial`, the
    /// diamonds and the item hidden; the label reads the diamonds, or the item's model is moved
    /// into the holder at rest.
    void SetData(ChestItemData newData, bool isSpecial);
    /// The chest opens: the closed chest goes, the diamonds (or the item) show.
    void Open();

  private:
    platform::GameObject* Part(int index) const;
};

}  // namespace game
