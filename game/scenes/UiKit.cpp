/*
 * Assembles screen pieces by adding components to the game object of a box the caller has already
 * made. Each builder returns the box or component it made, so the caller can go on adjusting it.
 * The richer builders rest on the plain ones: FittedLabel refines Label, and MakeButton combines
 * Picture, Stretch and FittedLabel. Nothing is remembered between calls.
 */
#include "game/scenes/UiKit.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Sprites.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game::ui_kit {

platform::Canvas* ScreenCanvas(const std::string& name, int sortingOrder,
                               platform::Transform* parent) {
    platform::Canvas* canvas = platform::Canvas::Create(name, sortingOrder, parent);
    // The group sits on the canvas's own object, so one alpha value fades the whole screen.
    canvas->gameObject()->AddComponent<platform::CanvasGroup>();
    return canvas;
}

platform::RectTransform* Box(const std::string& name, platform::Transform* parent, glm::vec2 anchor,
                             glm::vec2 position, glm::vec2 size) {
    platform::RectTransform* rt = platform::RectTransform::Create(name, parent);
    // Both anchors are the same point, so the size stays fixed when the parent resizes. With TOP
    // and position {0, -100}, the centre lies 100 units below the parent's top edge.
    rt->Set(anchor, anchor, {0.5f, 0.5f}, position, size);
    return rt;
}

platform::RectTransform* Box(const std::string& name, platform::Transform* parent,
                             glm::vec2 position, glm::vec2 size) {
    return Box(name, parent, {0.5f, 0.5f}, position, size);
}

platform::RectTransform* Stretch(const std::string& name, platform::Transform* parent) {
    platform::RectTransform* rt = platform::RectTransform::Create(name, parent);
    // With the anchors in opposite corners, a size delta of zero means "as large as the parent".
    // Rounded and MakeButton read sizeDelta() as the real size, so they need a box from Box
    // instead.
    rt->Set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    return rt;
}

platform::Image* Picture(platform::RectTransform* box, const std::string& file, int pixels) {
    auto* image = box->gameObject()->AddComponent<platform::Image>();
    image->sprite = platform::Sprites::Load("ui/" + file, pixels, 0);
    image->preserveAspect = true;
    return image;
}

platform::Image* Solid(platform::RectTransform* box, platform::Color color) {
    auto* image = box->gameObject()->AddComponent<platform::Image>();
    image->color = color;
    return image;
}

platform::Image* Rounded(platform::RectTransform* box, platform::Color color, float radius) {
    auto* image = box->gameObject()->AddComponent<platform::Image>();
    const glm::vec2 size = box->sizeDelta();
    // Whole pixels, at least one each way: a width of 300.6 gives 301, and 0 gives 1.
    image->sprite =
        platform::Sprites::RoundedRect(std::max(1, static_cast<int>(std::lround(size.x))),
                                       std::max(1, static_cast<int>(std::lround(size.y))), radius);
    image->type = platform::Image::Type::Sliced;
    image->color = color;
    return image;
}

platform::Text* Label(platform::RectTransform* box, const std::string& text, float fontSize,
                      platform::Color color, bool outline) {
    auto* label = box->gameObject()->AddComponent<platform::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->style.bold = true;
    if (outline) {
        label->style.effect = platform::TextEffect::Outline;
        label->style.effectColor = NAVY;
        // The outline grows with the text but never drops below 2 units: size 72 gets 4, and sizes
        // up to 36 get 2.
        label->style.effectDistance = std::max(2.0f, fontSize / 18.0f);
    }
    return label;
}

platform::Text* FittedLabel(platform::RectTransform* box, const std::string& text, float fontSize,
                            platform::Color color, bool outline) {
    platform::Text* label = Label(box, text, fontSize, color, outline);
    label->autoSize = true;
    // The requested size is the upper limit, so a 48 unit label may shrink to 24 but never grows.
    label->fontSizeMax = fontSize;
    label->fontSizeMin = fontSize / 2.0f;
    label->style.wrap = true;
    return label;
}

platform::Button* MakeButton(platform::RectTransform* box, const std::string& background,
                             const std::string& caption, float fontSize,
                             std::function<void()> onClick) {
    platform::Image* image =
        Picture(box, background, static_cast<int>(std::lround(box->sizeDelta().x)));
    // Undoes Picture's setting, so the background fills the box even when their proportions
    // differ.
    image->preserveAspect = false;
    auto* button = box->gameObject()->AddComponent<platform::Button>();
    button->targetGraphic = image;
    // An empty handler is left out, because calling an empty std::function throws.
    if (onClick)
        button->onClick.Add(std::move(onClick));
    if (!caption.empty()) {
        // The caption is a child of the button's box, so it follows the button; its anchors span
        // 88% of the width and 75% of the height.
        platform::RectTransform* text = Stretch("Caption", box);
        // The face of the button pictures ends above their darker lip.
        text->SetAnchors({0.06f, 0.2f}, {0.94f, 0.95f});
        FittedLabel(text, caption, fontSize, platform::Color::White(), true);
    }
    return button;
}

platform::CanvasGroup* Group(platform::RectTransform* box, float alpha) {
    auto* group = box->gameObject()->AddComponent<platform::CanvasGroup>();
    group->alpha = alpha;
    return group;
}

}  // namespace game::ui_kit
