#pragma once
// Text laid out into glyph quads: tags, wrapping, alignment and the outline or shadow effect.
// Shared by the screen-space draw list and the world's text labels. Internal to platform/render.

#include <string_view>
#include <vector>

#include "platform/render/Draw.h"

namespace platform::render_detail {

struct GlyphQuad {
    Rect rect;  ///< in the text's pixels, origin bottom-left, y up
    Rect uv;    ///< normalised atlas coordinates, y down
    Color color;
    const Texture* atlas = nullptr;
};

struct TextLayout {
    std::vector<GlyphQuad> quads;  ///< effect quads first, in drawing order
    glm::vec2 size{0.0f};          ///< extent of the laid-out lines
};

/// Lays out `text` in `rect` (wrapping at its width when the style wraps, or at `wrapWidth` > 0).
/// `pixelScale` is how many target pixels one text pixel becomes, so glyphs are rasterised at
/// the size they will be seen and stay crisp under scale tweens.
TextLayout LayoutText(std::string_view text, const TextStyle& style, Rect rect,
                      float pixelScale = 1.0f, float wrapWidth = 0.0f);
/// The extent LayoutText gives the same text on one unwrapped line (or wrapped at `wrapWidth`
/// > 0), found from the glyphs' metrics alone: nothing is rasterised.
glm::vec2 MeasureLayout(std::string_view text, const TextStyle& style, float pixelScale = 1.0f,
                        float wrapWidth = 0.0f);

}  // namespace platform::render_detail
