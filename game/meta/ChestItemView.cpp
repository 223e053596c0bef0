/*
 * Switches the child objects of one chest between its closed and its open look. SetData stores the
 * content and fills the group that will be revealed; Open reads only that stored content to choose
 * the group, so SetData has to come first.
 */
#include "game/meta/ChestItemView.h"

#include <string>
#include <utility>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"

namespace game {

platform::GameObject* ChestItemView::Part(int index) const {
    const platform::Transform* t = transform();
    // Only the upper bound is checked, so the index must not be negative. A missing child gives
    // null, and the callers skip that part.
    return index < t->childCount() ? t->GetChild(index)->gameObject() : nullptr;
}

void ChestItemView::SetData(ChestItemData newData, bool isSpecial) {
    data = std::move(newData);
    platform::GameObject* special = Part(0);
    platform::GameObject* closed = Part(1);
    platform::GameObject* diamonds = Part(2);
    platform::GameObject* item = Part(3);
    if (special)
        special->SetActive(isSpecial);
    if (closed)
        closed->SetActive(true);
    if (diamonds)
        diamonds->SetActive(false);
    if (item)
        item->SetActive(false);
    // A preview wins over the amount: with both set, the label is left as it was and Open shows
    // the item.
    if (platform::GameObject* preview = data.itemPreview.get()) {
        if (item && item->transform()->childCount() > 0) {
            platform::Transform* t = preview->transform();
            t->SetParent(item->transform()->GetChild(0), false);
            t->SetLocalPosition(glm::vec3{0.0f});
            t->SetLocalScale(glm::vec3{1.0f});
            // The quaternion takes w first, so this is no rotation.
            t->SetLocalRotation(glm::quat{1.0f, 0.0f, 0.0f, 0.0f});
        }
    } else if (diamonds && diamonds->transform()->childCount() > 0) {
        if (auto* label =
                diamonds->transform()->GetChild(0)->gameObject()->GetComponent<platform::Text>())
            label->text = std::to_string(data.gem);
    }
}

void ChestItemView::Open() {
    // The same test as in SetData, so the group shown is the one that was filled.
    const bool hasItem = static_cast<bool>(data.itemPreview);
    if (platform::GameObject* closed = Part(1))
        closed->SetActive(false);
    if (platform::GameObject* diamonds = Part(2))
        diamonds->SetActive(!hasItem);
    if (platform::GameObject* item = Part(3))
        item->SetActive(hasItem);
}

}  // namespace game
