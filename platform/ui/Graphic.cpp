/*
 * Finds the element's rectangle by a checked cast and multiplies its colour by the tint.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/RectTransform.h"

namespace platform {

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

Color Graphic::EffectiveColor() const {
    return Multiply(color, tint_);
}

}  // namespace platform
