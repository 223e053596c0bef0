#pragma once
// The engine's side of the renderer: the SDL renderer that draws the frame (a window's, or the
// software renderer over an offscreen surface), the textures it knows, and the batch that turns
// screen-space triangles and sprite copies into as few SDL calls as it can. Internal to
// platform/render: only forward declarations of SDL types appear here.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/render/Draw.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace platform {
class RenderTexture;
}  // namespace platform

namespace platform::render_detail {

/// What the frame is drawn into. `generation` changes whenever the SDL renderer is replaced, so
/// textures know when their device copy is stale.
struct Device {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  ///< offscreen target (software renderer), else null
    SDL_Window* window = nullptr;
    std::uint64_t generation = 1;
    bool software = false;
};

Device& CurrentDevice();
bool HasDevice();
/// Replaces the device's renderer: old device textures are forgotten (SDL frees them with it).
void DestroyDeviceRenderer();
/// Lets the pictures whose pixels only the GPU device holds go with it instead of being read
/// back when it is destroyed: for the end of a run, when nothing is drawn any more (reading them
/// all back would be the run's largest use of memory). Such a picture draws as nothing on any
/// later device.
void ForgetDeviceOnlyPictures();

/// A picture of straight-alpha ARGB8888 pixels, uploaded to the device on first use. On a GPU
/// device the pixels live in the driver's texture once uploaded, so the memory copy is let go
/// then (the software renderer keeps it: its pre-tinted copies are made from it). Should the
/// device be replaced, the pixels are read back from the old device first.
class SurfaceTexture final : public Texture {
  public:
    /// Makes the pixels when they are first needed.
    using Painter = std::function<SDL_Surface*()>;

    /// Takes ownership of `surface`, converting it to ARGB8888 when needed.
    explicit SurfaceTexture(SDL_Surface* surface);
    /// A `width` × `height` picture whose pixels `paint` makes (a surface of that size, handed
    /// over) the first time they are drawn, read or written: a picture made for a screen that
    /// is never shown costs no memory.
    SurfaceTexture(int width, int height, Painter paint);
    ~SurfaceTexture() override;

    int width() const override { return width_; }
    int height() const override { return height_; }
    std::uint64_t id() const override { return id_; }

    /// The pixels in memory (made now if they were not yet), or null once a GPU device holds
    /// them alone.
    const SDL_Surface* surface() const {
        Paint();
        return surface_;
    }
    /// Copies ARGB8888 pixels (blend mode none) into `rect` of the picture, in memory or
    /// straight into the device texture when that holds the pixels alone.
    void Write(SDL_Surface* pixels, const SDL_Rect& rect);
    /// The device copy, created or refreshed on demand; null without a device.
    SDL_Texture* Native();
    /// Reads a GPU-only picture back into memory before its device goes away.
    void ReadBack();

  private:
    void Paint() const;
    /// The copy held by the CPU pass's software renderer. A picture drawn there keeps its
    /// pixels in memory from then on (read back once from the GPU if it had let them go).
    SDL_Texture* CpuNative();
    /// A new surface with the pixels of the GPU copy, or null.
    SDL_Surface* ReadFromDevice() const;

    mutable SDL_Surface* surface_ = nullptr;
    mutable Painter paint_;  // set until the pixels are made
    SDL_Texture* native_ = nullptr;
    std::uint64_t nativeGeneration_ = 0;
    SDL_Texture* cpuNative_ = nullptr;
    std::uint64_t cpuGeneration_ = 0;
    std::uint64_t id_;
    int width_ = 1, height_ = 1;
    bool dirty_ = false;
    bool cpuDirty_ = false;
    bool keepPixels_ = false;
};

std::uint64_t NextTextureId();
/// The device texture behind any engine texture (surface or render texture), or null.
SDL_Texture* NativeOf(const Texture* texture);
/// Copies a readable render texture's pixels to its CPU side; it must be the render target.
void ReadBackRenderTexture(RenderTexture& rt);

/// Readable render textures are drawn on the CPU when the device is a GPU: only the game reads
/// them, and reading pixels back from a GPU waits for everything queued before. Between
/// BeginCpuPass and EndCpuPass the current device is a software renderer over the texture's
/// pixels (CurrentDevice() and the batch draw there); EndCpuPass copies what was drawn to the
/// texture's CPU side and gives the GPU device back. BeginCpuPass is false (nothing changed)
/// when the device is the software renderer already, or the texture is not readable.
bool BeginCpuPass(RenderTexture& rt);
void EndCpuPass(RenderTexture& rt);

/// Draw statistics of the current target since the last BeginFrame.
struct BatchStats {
    int geometryCalls = 0;
    int copyCalls = 0;
    int triangles = 0;
};

/// Screen-space drawing into the current target with the origin bottom-left and y up. Triangles
/// that share a texture are joined into one SDL_RenderGeometry call; a copy or a clip change
/// flushes them first, so the submission order is kept.
class Batch final {
  public:
    void Begin(int targetWidth, int targetHeight);
    void Flush();

    void Triangles(const Texture* texture, std::span<const Vertex2D> vertices,
                   std::span<const int> indices, const Affine2D* transform = nullptr,
                   Color tint = Color::White());
    /// A textured (or plain, with a null texture) quad: corners bottom-left, bottom-right,
    /// top-right, top-left; uv is the texture part with y down.
    void Quad(const Texture* texture, const glm::vec2 corners[4], Rect uv, Color color);
    /// A sprite part drawn upright into `dst`. Small pictures go through the pre-scaled,
    /// pre-tinted cache and are copied pixel for pixel (the software renderer's fastest path);
    /// others become a textured quad.
    void Sprite(const Texture* texture, Rect uv, Rect dst, Color color, bool flipX = false,
                bool flipY = false);
    void SetClip(std::optional<Rect> clip);

    int targetWidth() const { return width_; }
    int targetHeight() const { return height_; }
    const BatchStats& stats() const { return stats_; }

  private:
    struct Vert {
        float x, y;
        std::uint8_t r, g, b, a;
        float u, v;
    };
    void Push(SDL_Texture* native, const Vertex2D* v, int count, const int* idx, int idxCount,
              const Affine2D* transform, Color tint);

    std::vector<Vert> verts_;
    std::vector<int> indices_;
    SDL_Texture* batchTexture_ = nullptr;
    int width_ = 0, height_ = 0;
    BatchStats stats_;
};

Batch& FrameBatch();

/// A copy of a texture part scaled to exactly w × h pixels with its colour multiplied in, made
/// on first use and kept within a byte budget, the least recently drawn dropped first. Null when
/// the cache declines (too big, too many new entries this frame, or the budget is full of
/// copies drawn this frame).
SurfaceTexture* TintedCopy(const Texture* texture, Rect uv, int w, int h, Color color, bool flipX,
                           bool flipY);
/// Starts a new frame for the cache's per-frame creation limit.
void TintCacheNewFrame();
void ClearTintCache();
/// Bytes of pixels the pre-tinted copies hold now (kept within a budget of a few MiB).
std::size_t TintCacheBytes();

/// Straight-alpha colour to SDL's 8-bit channels.
std::uint8_t Channel(float v);

}  // namespace platform::render_detail
