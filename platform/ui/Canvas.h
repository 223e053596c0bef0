#pragma once
// A screen-space canvas: the root of a tree of interface elements drawn over the world. Its
// RectTransform covers the screen; the tree is laid out in reference units (a 1080 x 1920
// portrait screen) and scaled to the real screen by scaleFactor, matching the width, the height,
// or a blend of both (matchWidthOrHeight 0 = width, 1 = height). Canvases draw in ascending
// sortingOrder (equal orders in creation order), each tree depth first in sibling order, and the
// higher canvas gets touches first.

#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"

namespace platform {

class RectTransform;

class Canvas : public Behaviour {
  public:
    /// Higher canvases draw later (on top) and get touches first.
    int sortingOrder = 0;
    /// The screen size, in reference units, that the tree is laid out for.
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    /// 0 scales with the width, 1 with the height; between, a blend of the two (in log scale).
    float matchWidthOrHeight = 0.5f;

    /// Makes an interface root object with a canvas, laid out for the current screen.
    static Canvas* Create(std::string name, int sortingOrder = 0, Transform* parent = nullptr);

    /// The canvas's own rectangle (nullptr if its object has a plain transform).
    RectTransform* rectTransform() const;
    /// Screen pixels per reference unit.
    float scaleFactor() const;
    /// Fits the canvas's rectangle to the current screen; a canvas inside another canvas is
    /// laid out as a plain element instead. The canvas system calls it before every frame.
    void UpdateLayout();

    /// The screen size in pixels the interface lays out for (the render target's).
    static glm::vec2 ScreenSize();

    /// Every canvas that has woken and is not destroyed, in the order they woke.
    static const std::vector<Canvas*>& All();

  protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace platform
