/*
 * Grows a row of key slots on demand and draws each one lit or dim from a parallel list of flags.
 * SetKeys rebuilds the flags, then lays out and redraws the row; UseAKey clears one flag and
 * redraws. The key counts come from the flags alone, so a change to them shows only after Refresh.
 */
#include "game/meta/KeyArea.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace game {
namespace {

/// Centre-to-centre distance of two slots, reference units.
constexpr float SLOT_SPACING = 150.0f;

}  // namespace

void KeyArea::SetKeys(int count) {
    count = std::max(count, 0);
    while (static_cast<int>(keys.size()) < count) {
        platform::GameObject* slot = platform::Instantiate(key_prefab, transform());
        platform::Image* image =
            slot ? slot->GetComponentInChildren<platform::Image>(true) : nullptr;
        // Without an Image the row would not grow, and the loop would never end.
        if (!image)
            break;
        keys.emplace_back(image);
    }
    std::erase_if(keys, [](const platform::Ref<platform::Image>& k) { return !k; });
    // One flag per slot; slots beyond the count stay in the row, dim.
    _lit.assign(keys.size(), false);
    for (std::size_t i = 0; i < keys.size() && static_cast<int>(i) < count; ++i)
        _lit[i] = true;
    Layout();
    Refresh();
}

bool KeyArea::UseAKey() {
    for (std::size_t i = 0; i < _lit.size(); ++i)
        if (_lit[i]) {
            _lit[i] = false;
            Refresh();
            return true;
        }
    return false;
}

bool KeyArea::IsAKeyAvailable() const {
    return LitKeys() > 0;
}

int KeyArea::LitKeys() const {
    return static_cast<int>(std::count(_lit.begin(), _lit.end(), true));
}

void KeyArea::Refresh() {
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (platform::Image* image = keys[i].get()) {
            const bool lit = i < _lit.size() && _lit[i];
            image->sprite = lit ? litSprite : dimSprite;
            image->color = platform::Color::White().WithAlpha(lit ? 1.0f : 0.55f);
        }
}

void KeyArea::Layout() {
    if (keys.empty())
        return;
    // Three slots start at -150 * 2 / 2 = -150 and stand at -150, 0 and 150. The early return
    // keeps size() - 1 from wrapping round on an empty row.
    const float first = -SLOT_SPACING * static_cast<float>(keys.size() - 1) / 2.0f;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (auto* rt =
                keys[i] ? dynamic_cast<platform::RectTransform*>(keys[i]->transform()) : nullptr)
            rt->SetAnchoredPosition({first + SLOT_SPACING * static_cast<float>(i), 0.0f});
}

}  // namespace game
