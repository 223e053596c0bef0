#pragma once
// A texture that a camera draws into (its `targetTexture`), shown elsewhere as a sprite: an
// interface image, or a sprite in the world. Its pixels live on the render device only and
// start transparent; they are lost when the device is replaced.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Draw.h"

namespace platform {

class RenderTexture final : public Texture {
  public:
    /// `depthBits` is accepted for compatibility and ignored: the renderer sorts, it keeps no
    /// depth buffer.
    RenderTexture(int width, int height, int depthBits = 0);
    ~RenderTexture() override;

    static std::shared_ptr<RenderTexture> Create(int width, int height, int depthBits = 0) {
        return std::make_shared<RenderTexture>(width, height, depthBits);
    }

    int width() const override { return width_; }
    int height() const override { return height_; }
    std::uint64_t id() const override { return id_; }
    int depth() const { return depthBits_; }

    /// Keep a copy of the pixels on the CPU: each time a camera has drawn into the texture, its
    /// pixels are read back (0xAARRGGBB, rows from the top), so game code can sample what was
    /// drawn in the same frame. Meant for small textures; off by default.
    bool readable = false;
    /// The pixels read back after the last draw into the texture (empty until then, or when not
    /// `readable`).
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }
    /// The pixel at (x, y), rows from the top, clamped to the edges; 0 without pixels.
    std::uint32_t PixelAt(int x, int y) const;

    struct Native;

  private:
    friend struct RenderTextureAccess;
    int width_, height_, depthBits_;
    std::uint64_t id_;
    std::unique_ptr<Native> native_;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace platform
