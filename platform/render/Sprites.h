#pragma once
// Pictures for the game and the interface: SVG and PNG files from the asset folder, rasterised
// at the size they are asked for, and generated anti-aliased shapes. Results are cached, so
// asking twice gives the same sprite: a file's picture while anything holds it, and beyond that
// within 8 MiB of pictures nobody holds (the least recently asked for dropped first).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/render/Draw.h"

namespace platform {

class Sprites final {
  public:
    /// A picture file inside the asset folder ("sprites/fish/body_0.svg"). SVG is rasterised
    /// at pixelWidth × pixelHeight (0 keeps its own size; one 0 keeps the aspect); PNG keeps its
    /// own pixels. Null, with a logged error, for a missing or unreadable file or a path that
    /// leaves the asset folder.
    static SpritePtr Load(const std::string& path, int pixelWidth = 0, int pixelHeight = 0);

    /// A picture file anywhere on disk (a saved screenshot, say); not cached. Null, logged, on
    /// failure.
    static SpritePtr LoadFile(const std::string& file);

    /// A white anti-aliased disc `diameter` pixels across (tint it with the renderer's colour).
    static SpritePtr Circle(int diameter);
    /// A white anti-aliased ring: outer diameter and line thickness in pixels.
    static SpritePtr Ring(int diameter, float thickness);
    /// A white anti-aliased rounded rectangle; its nine-slice borders keep the corners.
    static SpritePtr RoundedRect(int width, int height, float radius);

    /// A sprite over straight-alpha pixels 0xAARRGGBB, rows from the top.
    static SpritePtr FromPixels(int width, int height, std::span<const std::uint32_t> argb);
    /// A sprite showing the whole of a texture (a render texture, for example).
    static SpritePtr FromTexture(TexturePtr texture, float pixelsPerUnit = 100.0f);

    /// Bytes of file pictures the cache keeps that nothing else holds (at most 8 MiB).
    static std::size_t IdleCacheBytes();

    /// Forgets loaded files and shapes (textures in use stay alive with their sprites).
    static void ClearCache();
};

}  // namespace platform
