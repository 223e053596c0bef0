#pragma once
// What the interface and the game hand to the renderer: textures, sprites, text styles and the
// screen-space draw list. Screen space is in pixels of the render target with the origin at the
// bottom-left corner and y pointing up, the same space as touch positions and camera rays.
//
// The draw list is filled during the frame (the interface adds its canvases in their order) and
// drawn over the world in submission order at the end of the frame, then cleared.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/base/Color.h"

namespace platform {

/// An axis-aligned rectangle: position of the bottom-left corner and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax();
    }
    bool operator==(const Rect&) const = default;
};

/// Pixels in memory, drawable by the renderer. Made from a picture file, from pixels, or as a
/// render texture that a camera draws into.
class Texture {
  public:
    virtual ~Texture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    /// Same for the life of the texture, never reused.
    virtual std::uint64_t id() const = 0;
};
using TexturePtr = std::shared_ptr<Texture>;

/// A picture: a part of a texture with its pivot and scale in world units.
struct Sprite {
    TexturePtr texture;
    /// The part of the texture, in normalised texture coordinates (0..1, y down as in the file).
    Rect uv{0, 0, 1, 1};
    /// The point the sprite turns and is placed about, 0..1 of its size, from the bottom-left.
    glm::vec2 pivot{0.5f, 0.5f};
    /// How many of its pixels make one world unit when drawn in the world.
    float pixelsPerUnit = 100.0f;
    /// Nine-slice borders in pixels (left, bottom, right, top); all zero draws it stretched.
    glm::vec4 border{0, 0, 0, 0};
    std::string name;
    /// Looks the same at every rotation (circles, rings): the world renderers draw it upright,
    /// which lets them use the fast pre-tinted copy.
    bool radial = false;

    explicit operator bool() const { return texture != nullptr; }
    float pixelWidth() const {
        return texture ? uv.width * static_cast<float>(texture->width()) : 0;
    }
    float pixelHeight() const {
        return texture ? uv.height * static_cast<float>(texture->height()) : 0;
    }
};
using SpritePtr = std::shared_ptr<const Sprite>;

enum class TextAlign : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class TextEffect : std::uint8_t { None, Outline, Shadow };

/// How a run of text looks. The text itself may hold `<size=N>` tags (N in the same pixels as
/// `size`) and `<color=#rrggbb>` tags, closed by `</size>` and `</color>`.
struct TextStyle {
    float size = 36;  ///< pixels of the target, before any scale
    Color color = Color::White();
    TextAlign align = TextAlign::MiddleCenter;
    bool bold = true;
    bool wrap = false;  ///< wrap at the rectangle's width
    TextEffect effect = TextEffect::None;
    Color effectColor = Color::Black().WithAlpha(0.5f);
    float effectDistance = 2;  ///< pixels
    float lineSpacing = 1;

    bool operator==(const TextStyle&) const = default;
};

/// One corner of a screen-space triangle.
struct Vertex2D {
    glm::vec2 position;  ///< pixels, origin bottom-left, y up
    Color color = Color::White();
    glm::vec2 uv{0, 0};  ///< texture coordinates, y down as in the file
};

/// A 2D affine transform for screen-space drawing: p' = m * vec3(p, 1).
using Affine2D = glm::mat3;

/// The screen-space draw list of the current frame.
class DrawList {
  public:
    /// Coloured (and, with a texture, textured) triangles. `indices` index `vertices`; empty
    /// indices mean consecutive triples.
    static void Triangles(const Texture* texture, std::span<const Vertex2D> vertices,
                          std::span<const int> indices = {});
    /// A rectangle filled with a sprite (or plain colour when the sprite is empty), through a
    /// transform. Nine-slice sprites keep their borders.
    static void Image(const Sprite* sprite, Rect rect, Color color,
                      const Affine2D& transform = Affine2D(1.0f));
    /// Text laid out inside `rect` by the style, through a transform (for scale tweens and
    /// rotations about the rectangle).
    static void Text(std::string_view text, const TextStyle& style, Rect rect,
                     const Affine2D& transform = Affine2D(1.0f));
    /// Limits the following draws to a screen rectangle (scroll views) until PopClip.
    static void PushClip(Rect rect);
    static void PopClip();

    /// The size in pixels that `text` takes in this style; with `maxWidth` > 0 it wraps there.
    static glm::vec2 MeasureText(std::string_view text, const TextStyle& style, float maxWidth = 0);
};

}  // namespace platform
