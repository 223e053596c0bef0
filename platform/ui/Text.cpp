/*
 * Turns a label into a text draw command, choosing its font size on the way. With autoSize, the
 * size is searched for by measuring, then kept with everything it depended on, so an unchanged
 * label is not measured again.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/render/Fonts.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDraw.h"

namespace platform {

TextStyle Text::EffectiveStyle() const {
    TextStyle s = style;
    s.size = fontSize;
    s.color = EffectiveColor();
    s.align = alignment;
    RectTransform* rt = rectTransform();
    if (autoSize && rt && !text.empty()) {
        Rect r = rt->rect();
        TextStyle measured = s;
        // Colours are blanked in the key so that a fading label keeps its fitted size.
        measured.color = measured.effectColor = Color{};
        std::string font = Fonts::Path(s.bold);
        if (fitted_.valid && fitted_.text == text && fitted_.style == measured &&
            fitted_.font == font && fitted_.width == r.width && fitted_.height == r.height &&
            fitted_.min == fontSizeMin && fitted_.max == fontSizeMax) {
            s.size = fitted_.size;
            return s;
        }
        // Largest whole size that fits, by halving the range.
        int lo = static_cast<int>(std::floor(fontSizeMin));
        int hi = static_cast<int>(std::floor(fontSizeMax));
        while (lo < hi) {
            // Rounding up matters: with lo 10 and hi 11, rounding down would give 10 again and
            // never end. From 10 to 72 it tries 41, then 57 if that fits. If nothing fits, the
            // minimum remains.
            int mid = (lo + hi + 1) / 2;
            s.size = static_cast<float>(mid);
            glm::vec2 m = DrawList::MeasureText(text, s, s.wrap ? r.width : 0.0f);
            if (m.x <= r.width && m.y <= r.height)
                lo = mid;
            else
                hi = mid - 1;
        }
        s.size = static_cast<float>(lo);
        fitted_ = {true,     text,        measured,    std::move(font), r.width,
                   r.height, fontSizeMin, fontSizeMax, s.size};
    }
    return s;
}

void Text::Populate(UiDrawList& out, const Affine2D& toScreen, float alpha) const {
    RectTransform* rt = rectTransform();
    if (!rt || text.empty())
        return;
    UiDrawCommand cmd;
    cmd.kind = UiDrawCommand::Kind::Text;
    cmd.source = this;
    cmd.style = EffectiveStyle();
    cmd.style.color.a *= alpha;
    cmd.style.effectColor.a *= alpha;
    // The fill's alpha decides alone: at zero, the outline or shadow is not drawn either.
    if (cmd.style.color.a <= 0.0f)
        return;
    cmd.text = text;
    cmd.rect = rt->rect();
    cmd.transform = toScreen;
    out.Add(std::move(cmd));
}

}  // namespace platform
