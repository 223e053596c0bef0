#pragma once
// Small builders for the screens' templates: canvases, boxes placed by anchor, pictures from
// assets/ui, plain and rounded colour boxes, labels in the game's font and buttons. Sizes and
// positions are reference units of the 1080 x 1920 portrait layout.

#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/base/Color.h"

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

/// The game's navy, for outlines and shades.
inline constexpr platform::Color NAVY = platform::Color::Hex(0x1d3a5c);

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
