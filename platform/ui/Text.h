#pragma once
// A text label in the interface: `text` (which may hold `<size=N>` and `<color=#rrggbb>` tags),
// laid out in the element's rectangle by `alignment`, at `fontSize` reference units. With
// autoSize the label picks the largest size from fontSizeMin to fontSizeMax that fits.

#include <string>

#include "platform/render/Draw.h"
#include "platform/ui/Graphic.h"

namespace platform {

class Text : public Graphic {
  public:
    /// UTF-8, with optional rich-text tags (see the note above).
    std::string text;
    /// Reference units (scaled with the canvas).
    float fontSize = 36.0f;
    TextAlign alignment = TextAlign::MiddleCenter;
    /// Bold, wrapping, outline or shadow, line spacing; its size, colour and alignment are
    /// replaced by fontSize, color and alignment.
    TextStyle style;
    /// Picks the largest size from fontSizeMin to fontSizeMax that fits, instead of fontSize.
    bool autoSize = false;
    float fontSizeMin = 10.0f;
    float fontSizeMax = 72.0f;

    /// Labels do not take touches unless asked (raycastTarget).
    Text() { raycastTarget = false; }

    /// The style drawn with, before the canvas groups' alpha (autoSize measured in).
    TextStyle EffectiveStyle() const;
    void Populate(UiDrawList& out, const Affine2D& toScreen, float alpha) const override;

  private:
    // The last size autoSize found and everything it was measured from: labels are drawn every
    // frame, and measuring a dozen sizes each time costs more than the drawing.
    struct FittedSize {
        bool valid = false;
        std::string text;
        TextStyle style;  // colours left out: they do not change the measure
        std::string font;
        float width = 0, height = 0, min = 0, max = 0;
        float size = 0;
    };
    mutable FittedSize fitted_;
};

}  // namespace platform
