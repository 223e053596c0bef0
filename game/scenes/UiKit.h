#pragma once
// Small builders for the screens' templates: canvases, boxes placed by anchor, pictures from
// assets/ui, plain and rounded colour boxes, labels in the game's font and buttons. Sizes and
// positions are reference units of the 1080 x 1920 portrait layout.

#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/base/Color.h"
#include "platform/scene/Object.h"

namespace platform {
class Button;
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace platform

namespace game::ui_kit {

/// The game's navy, for outlines and shades, and the text on light panels.
inline constexpr platform::Color NAVY = platform::Color::Hex(0x1d3a5c);
inline constexpr platform::Color PANEL_TEXT = NAVY;
/// The screens' shared colours: gold for rewards, red for warnings, the dim behind popups.
inline constexpr platform::Color GOLD = platform::Color::Hex(0xffd166);
inline constexpr platform::Color RED = platform::Color::Hex(0xff5a5f);
inline constexpr platform::Color DIM = platform::Color::Hex(0x0d1b2a, 0.72f);

/// Anchor points of a parent box, in its unit square.
inline constexpr glm::vec2 TOP{0.5f, 1.0f};
inline constexpr glm::vec2 BOTTOM{0.5f, 0.0f};
inline constexpr glm::vec2 LEFT{0.0f, 0.5f};
inline constexpr glm::vec2 TOP_LEFT{0.0f, 1.0f};
inline constexpr glm::vec2 TOP_RIGHT{1.0f, 1.0f};

/// A click handler that reaches a component only while it lives.
template <class T, class F>
std::function<void()> On(T* component, F method) {
    return [ref = platform::Ref<T>(component), method] {
        if (T* target = ref.get())
            (target->*method)();
    };
}

/// A screen canvas (scaled from the reference layout) with a canvas group.
platform::Canvas* ScreenCanvas(const std::string& name, int sortingOrder,
                               platform::Transform* parent);
/// A box of `size` whose centre sits at `position` from the anchor point `anchor` of the parent.
platform::RectTransform* Box(const std::string& name, platform::Transform* parent, glm::vec2 anchor,
                             glm::vec2 position, glm::vec2 size);
/// A box centred in its parent.
platform::RectTransform* Box(const std::string& name, platform::Transform* parent,
                             glm::vec2 position, glm::vec2 size);
/// A box that fills its parent.
platform::RectTransform* Stretch(const std::string& name, platform::Transform* parent);
/// The picture assets/ui/<file>, rasterised `pixels` wide, keeping its aspect.
platform::Image* Picture(platform::RectTransform* box, const std::string& file, int pixels);
/// A plain colour.
platform::Image* Solid(platform::RectTransform* box, platform::Color color);
/// A rounded colour box.
platform::Image* Rounded(platform::RectTransform* box, platform::Color color, float radius);
/// A label; over the pool it gets a navy outline.
platform::Text* Label(platform::RectTransform* box, const std::string& text, float fontSize,
                      platform::Color color = platform::Color::White(), bool outline = true);
/// A label that shrinks (down to half its size) and wraps to fit its box.
platform::Text* FittedLabel(platform::RectTransform* box, const std::string& text, float fontSize,
                            platform::Color color = platform::Color::White(), bool outline = true);
/// A button on `box` with the picture assets/ui/<background> and a caption (may be empty).
platform::Button* MakeButton(platform::RectTransform* box, const std::string& background,
                             const std::string& caption, float fontSize,
                             std::function<void()> onClick);
/// A canvas group on the box.
platform::CanvasGroup* Group(platform::RectTransform* box, float alpha = 1.0f);

}  // namespace game::ui_kit
