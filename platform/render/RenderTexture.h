#pragma once
// A texture that a camera draws into (its `targetTexture`), shown elsewhere as a sprite: an
// interface image, or a sprite in the world. Its pixels live on the render device only and
// start transparent; they are lost when the device is replaced.

#include <cstdint>
#include <memory>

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

    struct Native;

  private:
    friend struct RenderTextureAccess;
    int width_, height_, depthBits_;
    std::uint64_t id_;
    std::unique_ptr<Native> native_;
};

}  // namespace platform
