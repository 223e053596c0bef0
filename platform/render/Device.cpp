/*
 * Draws tinted triangles and sprites through SDL and looks after where each picture's pixels live:
 * in memory, on the device or in both. Batch gathers vertices until the texture or clip changes,
 * then sends them to the current renderer, and NativeOf supplies the SDL texture for it. Device
 * copies carry the generation of the device they were made on, and a mismatch means the handle is
 * no longer touched. Between BeginCpuPass and EndCpuPass the current device is swapped for a
 * software renderer, so the same drawing code fills a surface in memory.
 */
#include "platform/render/Device.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <list>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/render/RenderTexture.h"
#include "platform/time/Time.h"

namespace platform {

// The device side of a render texture. The handle is valid only while generation equals the
// current device's, because destroying an SDL renderer also frees its textures.
struct RenderTexture::Native {
    SDL_Texture* texture = nullptr;
    std::uint64_t generation = 0;
    bool stale = false;  // the pixels were drawn on the CPU since the device copy was made
};

struct RenderTextureAccess {
    // Returns the device copy, making it on first use or after a change of device. It is null
    // without a renderer; if creation fails the handle stays null, so the next call tries again.
    static SDL_Texture* Get(const RenderTexture& rt) {
        auto& d = render_detail::CurrentDevice();
        RenderTexture::Native& n = *rt.native_;
        if (!d.renderer)
            return nullptr;
        if (n.texture && n.generation == d.generation) {
            Refresh(rt);
            return n.texture;
        }
        n.texture = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_TARGET, rt.width(), rt.height());
        n.generation = d.generation;
        if (n.texture) {
            SDL_SetTextureBlendMode(n.texture, SDL_BLENDMODE_BLEND);
            // A new target texture has undefined contents, so it is cleared to transparent. The
            // previous target is put back because this can be called while something else is being
            // drawn.
            SDL_Texture* previous = SDL_GetRenderTarget(d.renderer);
            SDL_SetRenderTarget(d.renderer, n.texture);
            SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 0);
            SDL_RenderClear(d.renderer);
            SDL_SetRenderTarget(d.renderer, previous);
        }
        // Comes after the clear, which would otherwise wipe the uploaded pixels.
        Refresh(rt);
        return n.texture;
    }
    /// Brings the device copy up to the pixels drawn on the CPU, should the texture be shown.
    static void Refresh(const RenderTexture& rt) {
        RenderTexture::Native& n = *rt.native_;
        // Uploads only when a CPU pass has drawn since the last upload. Without a device texture
        // the stale flag stays set, so the pixels are sent once one exists.
        if (n.stale && n.texture && !rt.pixels_.empty()) {
            SDL_UpdateTexture(n.texture, nullptr, rt.pixels_.data(), rt.width() * 4);
            n.stale = false;
        }
    }
    /// Takes the pixels the CPU pass drew (ARGB8888, the texture's size).
    static void TakeCpuPixels(RenderTexture& rt, const SDL_Surface* drawn) {
        rt.pixels_.resize(static_cast<std::size_t>(rt.width()) *
                          static_cast<std::size_t>(rt.height()));
        const std::size_t row = static_cast<std::size_t>(rt.width()) * 4u;
        // Copied row by row, because a surface's pitch may be larger than width times four while
        // pixels_ is packed tightly.
        for (int y = 0; y < rt.height(); ++y)
            std::memcpy(rt.pixels_.data() +
                            static_cast<std::size_t>(y) * static_cast<std::size_t>(rt.width()),
                        static_cast<const std::uint8_t*>(drawn->pixels) + y * drawn->pitch, row);
        rt.native_->stale = true;
    }
    /// Reads the texture's pixels into its CPU copy; the texture must be the render target.
    static void ReadBack(RenderTexture& rt) {
        auto& d = render_detail::CurrentDevice();
        if (!rt.readable || !d.renderer)
            return;
        rt.pixels_.resize(static_cast<std::size_t>(rt.width()) *
                          static_cast<std::size_t>(rt.height()));
        // On failure the buffer is emptied, so PixelAt returns 0 instead of half-read or outdated
        // values.
        if (SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, rt.pixels_.data(),
                                 rt.width() * 4) != 0)
            rt.pixels_.clear();
    }
    static void Release(RenderTexture& rt) {
        auto& d = render_detail::CurrentDevice();
        // A handle from an earlier generation went with its renderer, so it is only forgotten.
        if (rt.native_->texture && rt.native_->generation == d.generation && d.renderer)
            SDL_DestroyTexture(rt.native_->texture);
        rt.native_->texture = nullptr;
    }
};

// Sizes below 1 are raised to 1, which also keeps the clamps in PixelAt valid.
RenderTexture::RenderTexture(int width, int height, int depthBits)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      depthBits_(depthBits),
      id_(render_detail::NextTextureId()),
      native_(std::make_unique<Native>()) {}

RenderTexture::~RenderTexture() {
    RenderTextureAccess::Release(*this);
}

std::uint32_t RenderTexture::PixelAt(int x, int y) const {
    if (pixels_.empty())
        return 0;
    // Coordinates outside the texture read the nearest edge pixel. In a texture 4 wide, x = 9 and
    // y = 1 become index 1 * 4 + 3 = 7.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

namespace render_detail {
void ReadBackRenderTexture(RenderTexture& rt) {
    RenderTextureAccess::ReadBack(rt);
}
}  // namespace render_detail

namespace render_detail {

namespace {
// The device that drawing code uses at the moment; during a CPU pass it is a copy of g_cpu.
Device g_device;
std::atomic<std::uint64_t> g_nextTextureId{1};
Batch g_batch;

// The CPU pass: a software renderer over a surface of the texture's size, kept from frame to
// frame, and the GPU device set aside while the pass runs.
Device g_cpu;
// Holds the real device only while g_inCpuPass is true, so code that needs the GPU picks between
// this and g_device by that flag.
Device g_gpu;
bool g_inCpuPass = false;

// The renderer goes before the surface, since it draws into that surface. The raised generation
// makes the cpuNative_ handles of pictures invalid without visiting them.
void DestroyCpuDevice() {
    if (g_cpu.renderer)
        SDL_DestroyRenderer(g_cpu.renderer);
    if (g_cpu.surface)
        SDL_FreeSurface(g_cpu.surface);
    g_cpu.renderer = nullptr;
    g_cpu.surface = nullptr;
    ++g_cpu.generation;
}

// A new surface with the pixels of `native`, drawn unblended into a cleared target of its own
// size, texel for texel, and read; null on failure. Leaves `native` unblended.
SDL_Surface* ReadNative(SDL_Renderer* r, SDL_Texture* native, int width, int height) {
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    // Without a renderer or texture the fresh surface is returned, so the caller still gets a
    // picture of the right size.
    if (!out || !r || !native)
        return out;
    if (SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888,
                                                SDL_TEXTUREACCESS_TARGET, width, height)) {
        SDL_Texture* previous = SDL_GetRenderTarget(r);
        SDL_SetRenderTarget(r, target);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
        // Blending onto the transparent target would multiply colours by their alpha: a channel of
        // 200 at half alpha would be read back as about 100.
        SDL_SetTextureBlendMode(native, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(r, native, nullptr, nullptr);
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch);
        SDL_SetRenderTarget(r, previous);
        SDL_DestroyTexture(target);
    }
    return out;
}

// Pictures whose pixels only the current GPU device holds.
std::unordered_set<SurfaceTexture*>& DeviceOnly() {
    // Allocated once and never deleted, so that texture destructors that run during program exit
    // can still erase themselves from it.
    static auto* set = new std::unordered_set<SurfaceTexture*>();
    return *set;
}
}  // namespace

Device& CurrentDevice() {
    return g_device;
}
bool HasDevice() {
    return g_device.renderer != nullptr;
}

void DestroyDeviceRenderer() {
    // Has to happen while the renderer is alive, because the cached copies own textures of it.
    ClearTintCache();
    DestroyCpuDevice();
    // Pictures that only this device holds come back into memory, one at a time so that the
    // copies never double up.
    while (!DeviceOnly().empty())
        (*DeviceOnly().begin())->ReadBack();
    // By now the pictures held only by the device have been read; ReadBack takes each one out of
    // the set, which is what ends the loop above.
    if (g_device.renderer)
        SDL_DestroyRenderer(g_device.renderer);
    g_device.renderer = nullptr;
    // Invalidates the handles made on this device in one step; Native compares generations and
    // uploads again on the next device.
    ++g_device.generation;
}

void ForgetDeviceOnlyPictures() {
    // After this DestroyDeviceRenderer no longer reads these pictures back, so their pixels are
    // lost with the device.
    DeviceOnly().clear();
}

std::uint64_t NextTextureId() {
    // The increment is atomic, so threads asking at once get different ids. They start at 1.
    return g_nextTextureId.fetch_add(1);
}

std::uint8_t Channel(float v) {
    // Clamps, scales and rounds to the nearest step: 0.5 becomes 127.5 + 0.5 and is stored as 128.
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}

namespace {
// Consumes its argument: a surface in another format is freed and replaced by the converted one.
// The result is null when the input is null or the conversion fails.
SDL_Surface* ToArgb(SDL_Surface* surface) {
    if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        surface = converted;
    }
    return surface;
}
}  // namespace

SurfaceTexture::SurfaceTexture(SDL_Surface* surface) : id_(NextTextureId()) {
    surface = ToArgb(surface);
    // Takes ownership of the surface. When there is none, a 1 by 1 picture stands in, so that
    // later code has a size and pixels to work with.
    if (!surface)
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    surface_ = surface;
    if (surface_) {
        width_ = surface_->w;
        height_ = surface_->h;
    }
}

// Nothing is painted yet. The size is fixed here, so layout can use it before Paint runs.
SurfaceTexture::SurfaceTexture(int width, int height, Painter paint)
    : paint_(std::move(paint)),
      id_(NextTextureId()),
      width_(std::max(1, width)),
      height_(std::max(1, height)) {}

void SurfaceTexture::Paint() const {
    if (!paint_)
        return;
    // The painter is taken out before it is called, so it runs once at most, even when it yields
    // nothing, and what it captured is released on return.
    const Painter paint = std::exchange(paint_, nullptr);
    SDL_Surface* made = ToArgb(paint());
    // A result of another size would contradict width_ and height_, which are already in use, so
    // it is replaced by a blank surface of the promised size.
    if (made && (made->w != width_ || made->h != height_)) {
        SDL_FreeSurface(made);
        made = nullptr;
    }
    surface_ =
        made ? made
             : SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
}

SurfaceTexture::~SurfaceTexture() {
    // The set holds only pictures without a surface, so those with one need no lookup.
    if (!surface_)
        DeviceOnly().erase(this);
    // During a CPU pass g_device is the software one, while native_ belongs to the device set
    // aside.
    const Device& gpu = g_inCpuPass ? g_gpu : g_device;
    if (native_ && nativeGeneration_ == gpu.generation && gpu.renderer)
        SDL_DestroyTexture(native_);
    if (cpuNative_ && cpuGeneration_ == g_cpu.generation && g_cpu.renderer)
        SDL_DestroyTexture(cpuNative_);
    SDL_FreeSurface(surface_);
}

void SurfaceTexture::Write(SDL_Surface* pixels, const SDL_Rect& rect) {
    // A pending painter has to run first, or it would later replace what is written here.
    Paint();
    if (surface_) {
        // The blit may change the rectangle it is given, so it gets a copy. With blending off, the
        // source replaces the old pixels, alpha included.
        SDL_Rect dst = rect;
        SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(pixels, nullptr, surface_, &dst);
        // The GPU and CPU copies are brought up to date separately, each the next time it is asked
        // for.
        dirty_ = true;
        cpuDirty_ = true;
    } else if (native_ && nativeGeneration_ == g_device.generation && g_device.renderer) {
        // With no pixels in memory the device texture is the only copy and is updated directly. If
        // there is none either, the write has no effect.
        SDL_UpdateTexture(native_, &rect, pixels->pixels, pixels->pitch);
    }
}

namespace {

// A blended, smoothly scaled static texture of `renderer` holding `pixels` (ARGB8888), or null.
SDL_Texture* Upload(SDL_Renderer* renderer, const SDL_Surface* pixels) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       pixels->w, pixels->h);
    if (t) {
        SDL_UpdateTexture(t, nullptr, pixels->pixels, pixels->pitch);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

}  // namespace

// Returns the texture for the current device, uploading on first use or after a change of device.
// The result may be null, and callers then skip the draw.
SDL_Texture* SurfaceTexture::Native() {
    if (g_inCpuPass)
        return CpuNative();
    if (!g_device.renderer)
        return nullptr;
    if (native_ && nativeGeneration_ == g_device.generation) {
        // Several writes between two draws cost one upload here, although it covers the whole
        // picture.
        if (dirty_ && surface_) {
            SDL_UpdateTexture(native_, nullptr, surface_->pixels, surface_->pitch);
            dirty_ = false;
        }
        return native_;
    }
    Paint();
    if (!surface_)
        return nullptr;  // its pixels went with a device that is gone
    native_ = Upload(g_device.renderer, surface_);
    nativeGeneration_ = g_device.generation;
    dirty_ = false;
    if (native_) {
        // On a GPU device the memory copy is dropped after the upload and the picture joins
        // DeviceOnly, which lets DestroyDeviceRenderer find it. A software device keeps the
        // surface, which TintedCopy samples from.
        if (!g_device.software && !keepPixels_) {
            SDL_FreeSurface(surface_);
            surface_ = nullptr;
            DeviceOnly().insert(this);
        }
    }
    return native_;
}

void SurfaceTexture::ReadBack() {
    // A picture with pixels in memory, or one not painted yet, loses nothing with the device and
    // is left alone.
    if (surface_ || paint_)
        return;
    DeviceOnly().erase(this);
    const bool live = native_ && nativeGeneration_ == g_device.generation && g_device.renderer;
    surface_ =
        live ? ReadNative(g_device.renderer, native_, width_, height_)
             : SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    // Released at once, so that the device copy and the memory copy of a picture overlap only
    // briefly. The cleared handle makes the next Native call upload again.
    if (live)
        SDL_DestroyTexture(native_);
    native_ = nullptr;
}

SDL_Surface* SurfaceTexture::ReadFromDevice() const {
    // Reads from the real device even in the middle of a CPU pass, when g_device is the software
    // one.
    const Device& gpu = g_inCpuPass ? g_gpu : g_device;
    if (!native_ || nativeGeneration_ != gpu.generation || !gpu.renderer)
        return nullptr;
    SDL_Surface* pixels = ReadNative(gpu.renderer, native_, width_, height_);
    // ReadNative leaves the texture unblended; without this, later draws would ignore its
    // transparency.
    SDL_SetTextureBlendMode(native_, SDL_BLENDMODE_BLEND);
    return pixels;
}

SDL_Texture* SurfaceTexture::CpuNative() {
    if (!g_cpu.renderer)
        return nullptr;
    if (cpuNative_ && cpuGeneration_ == g_cpu.generation) {
        // The counterpart of the check in Native, with a flag of its own, because the two copies
        // may be asked for at different times.
        if (cpuDirty_ && surface_) {
            SDL_UpdateTexture(cpuNative_, nullptr, surface_->pixels, surface_->pitch);
            cpuDirty_ = false;
        }
        return cpuNative_;
    }
    Paint();
    if (!surface_) {
        // Only the GPU holds the pixels: fetched once, and kept in memory from now on.
        surface_ = ReadFromDevice();
        if (!surface_)
            return nullptr;
        DeviceOnly().erase(this);
    }
    // From here on Native no longer frees the surface after an upload. Without this the picture
    // could need another slow read from the GPU whenever the software renderer is rebuilt.
    keepPixels_ = true;
    cpuNative_ = Upload(g_cpu.renderer, surface_);
    cpuGeneration_ = g_cpu.generation;
    cpuDirty_ = false;
    return cpuNative_;
}

SDL_Texture* NativeOf(const Texture* texture) {
    if (!texture)
        return nullptr;
    // The const is cast away because looking up the handle may paint or upload the picture on
    // demand.
    if (auto* s = dynamic_cast<const SurfaceTexture*>(texture))
        return const_cast<SurfaceTexture*>(s)->Native();
    // Render textures have no copy for the software renderer, so inside a CPU pass the answer is
    // null and the batch leaves out what uses them.
    if (auto* rt = dynamic_cast<const RenderTexture*>(texture))
        return g_inCpuPass ? nullptr : RenderTextureAccess::Get(*rt);
    return nullptr;
}

bool BeginCpuPass(RenderTexture& rt) {
    // Passes do not nest, and one is pointless when the device is already a software one. On false
    // nothing has been swapped, so the caller draws in the usual way.
    if (g_inCpuPass || !rt.readable || !g_device.renderer || g_device.software)
        return false;
    // The renderer and surface are reused while the size stays the same. A new size raises the
    // generation, so pictures are uploaded to the new renderer again.
    if (!g_cpu.surface || g_cpu.surface->w != rt.width() || g_cpu.surface->h != rt.height()) {
        DestroyCpuDevice();
        g_cpu.surface = SDL_CreateRGBSurfaceWithFormat(0, rt.width(), rt.height(), 32,
                                                       SDL_PIXELFORMAT_ARGB8888);
        g_cpu.renderer = g_cpu.surface ? SDL_CreateSoftwareRenderer(g_cpu.surface) : nullptr;
        if (!g_cpu.renderer) {
            DestroyCpuDevice();
            return false;
        }
        g_cpu.software = true;
        SDL_SetRenderDrawBlendMode(g_cpu.renderer, SDL_BLENDMODE_BLEND);
    }
    // Saves the GPU device before overwriting g_device; in the reverse order it would be lost.
    g_gpu = g_device;
    g_device = g_cpu;
    g_inCpuPass = true;
    return true;
}

void EndCpuPass(RenderTexture& rt) {
    if (!g_inCpuPass)
        return;
    // SDL queues draw commands, so the surface is complete only after this flush. Vertices still
    // waiting in g_batch are not part of that queue: Batch::Flush has to be called before this
    // function.
    SDL_RenderFlush(g_cpu.renderer);
    RenderTextureAccess::TakeCpuPixels(rt, g_cpu.surface);
    g_device = g_gpu;
    g_inCpuPass = false;
}

// ---- batch ----------------------------------------------------------------------------------

Batch& FrameBatch() {
    return g_batch;
}

void Batch::Begin(int targetWidth, int targetHeight) {
    // Vertices not yet flushed are dropped. The target height matters later, because Push, Sprite
    // and SetClip use it to turn y-up into SDL's y-down.
    verts_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
    width_ = targetWidth;
    height_ = targetHeight;
    stats_ = {};
}

void Batch::Flush() {
    // Without a renderer the pending geometry is discarded, so the buffers do not grow from call
    // to call.
    if (indices_.empty() || !g_device.renderer) {
        verts_.clear();
        indices_.clear();
        return;
    }
    const Vert* v = verts_.data();
    // Position, colour and uv are read straight out of the interleaved vertices, each with a
    // stride of sizeof(Vert), so the layout of Vert has to match what SDL expects.
    SDL_RenderGeometryRaw(g_device.renderer, batchTexture_, &v->x, sizeof(Vert),
                          reinterpret_cast<const SDL_Color*>(&v->r), sizeof(Vert), &v->u,
                          sizeof(Vert), static_cast<int>(verts_.size()), indices_.data(),
                          static_cast<int>(indices_.size()), sizeof(int));
    ++stats_.geometryCalls;
    stats_.triangles += static_cast<int>(indices_.size() / 3);
    verts_.clear();
    indices_.clear();
}

void Batch::Push(SDL_Texture* native, const Vertex2D* v, int count, const int* idx, int idxCount,
                 const Affine2D* transform, Color tint) {
    // One call can use one texture only, so a change sends what is waiting, which also keeps the
    // draw order. Null is a value like the others here and stands for plain coloured triangles.
    if (native != batchTexture_) {
        Flush();
        batchTexture_ = native;
    }
    // Indices from the caller count from 0 for their own vertices. With 4 vertices already
    // waiting, index 2 is stored as 6.
    const int base = static_cast<int>(verts_.size());
    const float h = static_cast<float>(height_);
    for (int i = 0; i < count; ++i) {
        glm::vec2 p = v[i].position;
        if (transform)
            p = glm::vec2((*transform) * glm::vec3(p, 1.0f));
        const Color c = v[i].color * tint;
        // Flips y: in a target 100 high, y = 30 becomes 70. The colour is already multiplied by
        // the tint here, so draws with different tints share a batch.
        verts_.push_back({p.x, h - p.y, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a),
                          v[i].uv.x, v[i].uv.y});
    }
    if (idxCount > 0) {
        for (int i = 0; i < idxCount; ++i)
            indices_.push_back(base + idx[i]);
    } else {
        // Without indices each three vertices in a row form a triangle, and a remainder is
        // ignored: 5 vertices give one triangle.
        for (int i = 0; i + 2 < count; i += 3) {
            indices_.push_back(base + i);
            indices_.push_back(base + i + 1);
            indices_.push_back(base + i + 2);
        }
    }
}

void Batch::Triangles(const Texture* texture, std::span<const Vertex2D> vertices,
                      std::span<const int> indices, const Affine2D* transform, Color tint) {
    if (vertices.empty())
        return;
    SDL_Texture* native = NativeOf(texture);
    // A texture that has no device copy is skipped; passing null on would draw its shape as a
    // solid colour.
    if (texture && !native)
        return;
    Push(native, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
         static_cast<int>(indices.size()), transform, tint);
}

void Batch::Quad(const Texture* texture, const glm::vec2 corners[4], Rect uv, Color color) {
    SDL_Texture* native = NativeOf(texture);
    if (texture && !native)
        return;
    // Two triangles that share the diagonal from corner 0 to corner 2.
    static constexpr int QUAD[6] = {0, 1, 2, 0, 2, 3};
    // Corners 0 and 1 take the larger v: Sprite passes the bottom edge first, and v grows
    // downwards in the picture.
    const Vertex2D v[4] = {
        {corners[0], color, {uv.x, uv.yMax()}},
        {corners[1], color, {uv.xMax(), uv.yMax()}},
        {corners[2], color, {uv.xMax(), uv.y}},
        {corners[3], color, {uv.x, uv.y}},
    };
    Push(native, v, 4, QUAD, 6, nullptr, Color::White());
}

void Batch::Sprite(const Texture* texture, Rect uv, Rect dst, Color color, bool flipX, bool flipY) {
    // Nothing would be visible, so neither the batch nor the tint cache is touched.
    if (dst.width <= 0 || dst.height <= 0 || color.a <= 0.0f)
        return;
    const int w = static_cast<int>(std::lround(dst.width));
    const int h = static_cast<int>(std::lround(dst.height));
    // Pre-tinted copies are the software renderer's fast path; a GPU renderer tints in its
    // vertex colours, and its quads of one texture batch into one draw. The CPU pass beside a
    // GPU draws a small texture of few sprites whose sizes change every frame (spreading
    // rings): copies made for it would be drawn once and cost more than they save.
    if (texture && w > 0 && h > 0 && g_device.software && !g_inCpuPass) {
        // A null here is normal, for a copy too large or a cache that declines, and the sprite
        // then goes through Quad below.
        if (SurfaceTexture* tinted = TintedCopy(texture, uv, w, h, color, flipX, flipY)) {
            if (SDL_Texture* native = tinted->Native()) {
                // SDL_RenderCopy bypasses the batch, so earlier geometry has to be sent first or
                // it would end up on top of this sprite.
                Flush();
                batchTexture_ = nullptr;
                // SDL wants the top edge with y down: for a target 100 high, dst.y = 10 and h = 20
                // give 100 - 10 - 20 = 70.
                const SDL_Rect r{static_cast<int>(std::lround(dst.x)),
                                 height_ - static_cast<int>(std::lround(dst.y)) - h, w, h};
                SDL_RenderCopy(g_device.renderer, native, nullptr, &r);
                ++stats_.copyCalls;
                return;
            }
        }
    }
    // Flipping starts at the far edge with a negative size: x = 0.25 and width 0.5 become x = 0.75
    // and width -0.5, so xMax() is 0.25.
    if (flipX)
        uv = {uv.xMax(), uv.y, -uv.width, uv.height};
    if (flipY)
        uv = {uv.x, uv.yMax(), uv.width, -uv.height};
    const glm::vec2 corners[4] = {
        {dst.x, dst.y}, {dst.xMax(), dst.y}, {dst.xMax(), dst.yMax()}, {dst.x, dst.yMax()}};
    Quad(texture, corners, uv, color);
}

void Batch::SetClip(std::optional<Rect> clip) {
    // SDL applies the clip to draws issued after it is set, so geometry gathered under the old
    // clip is sent first.
    Flush();
    if (!g_device.renderer)
        return;
    if (!clip) {
        SDL_RenderSetClipRect(g_device.renderer, nullptr);
        return;
    }
    // Rounds outwards so that partly covered pixels stay visible: 1.2 to 3.5 becomes 1 to 4, a
    // width of 3.
    const int x0 = static_cast<int>(std::floor(clip->x));
    const int x1 = static_cast<int>(std::ceil(clip->xMax()));
    const int y0 = static_cast<int>(std::floor(clip->y));
    const int y1 = static_cast<int>(std::ceil(clip->yMax()));
    const SDL_Rect r{x0, height_ - y1, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (r.w == 0 || r.h == 0) {
        // SDL treats an empty clip as "no clip"; a 1-pixel clip outside the target hides all.
        const SDL_Rect outside{-10, -10, 1, 1};
        SDL_RenderSetClipRect(g_device.renderer, &outside);
        return;
    }
    SDL_RenderSetClipRect(g_device.renderer, &r);
}

// ---- pre-scaled, pre-tinted copies ------------------------------------------------------------

namespace {

// Longest side of a cached copy in pixels; larger sprites are drawn as ordinary quads.
constexpr int TINT_MAX_SIDE = 160;
// Limits how many copies are resampled in one frame; further misses are drawn as quads and may get
// their copy in a later frame.
constexpr int TINT_NEW_PER_FRAME = 64;
// Pixels of copies kept (each also has its device texture); the least recently drawn go first.
constexpr std::size_t TINT_BUDGET_BYTES = 4u << 20;

// Everything that affects a copy's pixels. A setting added to TintedCopy that changes its output
// has to be added here too, or sprites would share the wrong copy.
struct TintKey {
    std::uint64_t texture;
    std::int32_t u, v, uw, vh;
    std::int32_t w, h;
    std::uint32_t argb;
    std::uint8_t flips;
    bool operator==(const TintKey&) const = default;
};
struct TintKeyHash {
    std::size_t operator()(const TintKey& k) const {
        // Mixes the fields in one after another, so equal values in different fields give
        // different hashes. The last shift folds high bits into the low ones.
        std::uint64_t h = k.texture * 0x9E3779B97F4A7C15ull;
        for (std::uint64_t x :
             {std::uint64_t(std::uint32_t(k.u)), std::uint64_t(std::uint32_t(k.v)),
              std::uint64_t(std::uint32_t(k.uw)), std::uint64_t(std::uint32_t(k.vh)),
              std::uint64_t(k.w), std::uint64_t(k.h), std::uint64_t(k.argb),
              std::uint64_t(k.flips)})
            h = (h ^ x) * 0x100000001B3ull;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};
struct TintEntry {
    std::unique_ptr<SurfaceTexture> texture;
    std::int64_t lastFrame = 0;
    std::list<TintKey>::iterator use;  // its place in the use order
};

// The map and the list hold the same keys, and bytes is the total of the copies in the map, so the
// three have to change together. List iterators survive moves and insertions, which is what allows
// an entry to store its place.
struct TintState {
    std::unordered_map<TintKey, TintEntry, TintKeyHash> entries;
    std::list<TintKey> uses;  // most recently drawn first
    std::size_t bytes = 0;

    void Clear() {
        entries.clear();
        uses.clear();
        bytes = 0;
    }
};

TintState& Tints() {
    // Never deleted, so that no cached texture is destroyed during program exit.
    static auto* state = new TintState();
    return *state;
}

std::size_t BytesOf(int w, int h) {
    // Four bytes per ARGB8888 pixel. A copy of 160 by 160 takes 102,400 bytes, so 40 of that size
    // fit into the budget.
    return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u;
}
int g_newThisFrame = 0;

std::int32_t Q(float v) {
    // Fixed point with 16 fraction bits, so that keys compare exactly: 0.25 becomes 16384.
    // Differences well below 1/65536 may fall together and share a copy.
    return static_cast<std::int32_t>(std::lround(v * 65536.0f));
}

// Premultiplied bilinear sample of an ARGB8888 surface at (x, y) in pixels.
glm::vec4 Sample(const SDL_Surface* s, float x, float y) {
    // Pixel centres lie at half coordinates. After the shift, x = 0.5 is exactly pixel 0 and x =
    // 1.0 is halfway between pixels 0 and 1.
    x -= 0.5f;
    y -= 0.5f;
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    glm::vec4 acc{0.0f};
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            // Neighbours beyond the border repeat the edge pixel, so no read leaves the surface.
            const int px = std::clamp(x0 + i, 0, s->w - 1);
            const int py = std::clamp(y0 + j, 0, s->h - 1);
            const auto* row = static_cast<const std::uint8_t*>(s->pixels) + py * s->pitch;
            const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[px];
            const float a = static_cast<float>(p >> 24) / 255.0f;
            // Colour is weighted by alpha before mixing, so the hidden colour of transparent
            // pixels does not bleed into the edges of a picture.
            const glm::vec4 c{static_cast<float>((p >> 16) & 0xff) / 255.0f * a,
                              static_cast<float>((p >> 8) & 0xff) / 255.0f * a,
                              static_cast<float>(p & 0xff) / 255.0f * a, a};
            const float wgt = (i ? fx : 1.0f - fx) * (j ? fy : 1.0f - fy);
            acc += c * wgt;
        }
    return acc;
}

}  // namespace

void TintCacheNewFrame() {
    // Has to run once per frame; after TINT_NEW_PER_FRAME new copies, TintedCopy declines each
    // further miss until this reset.
    g_newThisFrame = 0;
}

void ClearTintCache() {
    Tints().Clear();
}

std::size_t TintCacheBytes() {
    return Tints().bytes;
}

SurfaceTexture* TintedCopy(const Texture* texture, Rect uv, int w, int h, Color color, bool flipX,
                           bool flipY) {
    // Null from this function means that the caller has to draw another way. A returned copy
    // belongs to the cache and is valid until it is pushed out or the cache is cleared, so it
    // should not be stored.
    if (w > TINT_MAX_SIDE || h > TINT_MAX_SIDE)
        return nullptr;
    auto* source = dynamic_cast<const SurfaceTexture*>(texture);
    if (!source)
        return nullptr;
    const TintKey key{texture->id(),
                      Q(uv.x),
                      Q(uv.y),
                      Q(uv.width),
                      Q(uv.height),
                      w,
                      h,
                      color.ToArgb32(),
                      static_cast<std::uint8_t>((flipX ? 1 : 0) | (flipY ? 2 : 0))};
    TintState& cache = Tints();
    const std::int64_t frame = Time::frameCount();
    if (auto it = cache.entries.find(key); it != cache.entries.end()) {
        it->second.lastFrame = frame;
        // Moves the key to the front without copying it, so the stored iterator stays valid.
        cache.uses.splice(cache.uses.begin(), cache.uses, it->second.use);
        return it->second.texture.get();
    }
    if (g_newThisFrame >= TINT_NEW_PER_FRAME)
        return nullptr;
    // Room is made from the least recently drawn; copies drawn in this frame stay (the frame's
    // draws may still wait in the renderer), and when only those are left the cache declines.
    while (cache.bytes + BytesOf(w, h) > TINT_BUDGET_BYTES && !cache.uses.empty()) {
        auto oldest = cache.entries.find(cache.uses.back());
        // The list is in order of use, so once its oldest entry belongs to this frame, the others
        // do too and nothing can be freed.
        if (oldest->second.lastFrame >= frame)
            return nullptr;
        // The size has to be read before the erase, which destroys the texture. The key is popped
        // last, as the lookup above used it.
        cache.bytes -= BytesOf(oldest->second.texture->width(), oldest->second.texture->height());
        cache.entries.erase(oldest);
        cache.uses.pop_back();
    }
    // Counted before the work starts, so an attempt that fails below also uses up part of the
    // frame's allowance.
    ++g_newThisFrame;

    const SDL_Surface* src = source->surface();
    if (!src)
        return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out)
        return nullptr;
    const float sx0 = uv.x * static_cast<float>(src->w);
    const float sy0 = uv.y * static_cast<float>(src->h);
    const float sw = uv.width * static_cast<float>(src->w);
    const float sh = uv.height * static_cast<float>(src->h);
    // Enough bilinear taps per output pixel to average what a downscale folds into it.
    const int taps =
        std::clamp(static_cast<int>(std::ceil(std::max(std::abs(sw) / static_cast<float>(w),
                                                       std::abs(sh) / static_cast<float>(h)))),
                   1, 6);
    // Weight of one tap. A source 300 pixels wide drawn at 100 takes 3 taps per axis, so 9 samples
    // of 1/9 each; the cap of 6 limits a pixel to 36.
    const float inv = 1.0f / static_cast<float>(taps * taps);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) +
                                                     y * out->pitch);
        for (int x = 0; x < w; ++x) {
            glm::vec4 acc{0.0f};
            for (int j = 0; j < taps; ++j)
                for (int i = 0; i < taps; ++i) {
                    // Position of the tap as a fraction of the output, at the middle of its cell.
                    // With one tap, pixel 0 of 100 is sampled at 0.005.
                    float fx = (static_cast<float>(x) +
                                (static_cast<float>(i) + 0.5f) / static_cast<float>(taps)) /
                               static_cast<float>(w);
                    float fy = (static_cast<float>(y) +
                                (static_cast<float>(j) + 0.5f) / static_cast<float>(taps)) /
                               static_cast<float>(h);
                    // Mirrored within 0..1 before scaling, so the sampling stays inside the same
                    // uv rectangle.
                    if (flipX)
                        fx = 1.0f - fx;
                    if (flipY)
                        fy = 1.0f - fy;
                    acc += Sample(src, sx0 + fx * sw, sy0 + fy * sh);
                }
            acc *= inv;
            const float a = acc.w * color.a;
            std::uint32_t px = 0;
            // The average is premultiplied, so the colour is divided by its alpha to get the
            // straight colour that ARGB8888 blending expects. Fully transparent pixels stay 0,
            // which avoids dividing by zero.
            if (acc.w > 0.0f) {
                const float r = acc.x / acc.w * color.r;
                const float g = acc.y / acc.w * color.g;
                const float b = acc.z / acc.w * color.b;
                px = (std::uint32_t(Channel(a)) << 24) | (std::uint32_t(Channel(r)) << 16) |
                     (std::uint32_t(Channel(g)) << 8) | Channel(b);
            }
            row[x] = px;
        }
    }
    auto& entry = cache.entries[key];
    // The new texture takes ownership of the surface, so it is not freed here.
    entry.texture = std::make_unique<SurfaceTexture>(out);
    entry.lastFrame = frame;
    cache.uses.push_front(key);
    // Set after the push, when the key's place in the list exists; the next hit splices from it.
    entry.use = cache.uses.begin();
    cache.bytes += BytesOf(w, h);
    return entry.texture.get();
}

}  // namespace render_detail
}  // namespace platform
