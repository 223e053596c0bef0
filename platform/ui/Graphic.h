#pragma once
// Base of the interface elements that draw something (images, text labels) and can be hit by
// touches. Colour alpha multiplies with the canvas groups above; raycastTarget false makes the
// element invisible to touches.

#include "platform/base/Color.h"
#include "platform/render/Draw.h"
#include "platform/scene/Component.h"

namespace platform {

class RectTransform;
class UiDrawList;

class Graphic : public Behaviour {
  public:
    /// The element's colour; its alpha multiplies with the canvas groups above.
    Color color = Color::White();
    /// False: touches do not see the element.
    bool raycastTarget = true;

    /// The element's rectangle (nullptr if its object has a plain transform).
    RectTransform* rectTransform() const;
    /// A colour a control multiplies in (pressed or disabled tint); white by default.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    /// The colour drawn with, before the canvas groups' alpha.
    Color EffectiveColor() const;

    /// Adds this element's drawing, `toScreen` mapping its local rectangle to screen pixels.
    virtual void Populate(UiDrawList& out, const Affine2D& toScreen, float alpha) const = 0;

  private:
    Color tint_ = Color::White();
};

/// Component-wise product of two colours.
inline Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace platform
