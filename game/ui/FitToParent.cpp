/*
 * Each frame takes the tightest of the width ratio, the height ratio and 1 as a uniform scale: an
 * 800 by 600 box in a 400 by 600 parent gets 0.5.
 */
#include "game/ui/FitToParent.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

namespace game {

void FitToParent::LateUpdate() {
    auto* rt = dynamic_cast<platform::RectTransform*>(transform());
    auto* parent = rt ? dynamic_cast<platform::RectTransform*>(rt->parent()) : nullptr;
    if (!parent)
        return;
    const platform::Rect room = parent->rect();
    const glm::vec2 size = rt->sizeDelta();
    const float k = std::min({1.0f, room.width / size.x, room.height / size.y});
    rt->SetLocalScale({k, k, 1.0f});
}

}  // namespace game
