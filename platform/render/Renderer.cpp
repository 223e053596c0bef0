/*
 * Draws a frame in a fixed order: cameras with a target texture, then screen cameras, then the
 * draw list, all through one batch into the current SDL render target. Render drives this and
 * saves a requested capture between drawing and presenting. When the set resolution differs from
 * the window's, the screen part goes into an intermediate texture that is stretched over the
 * window at the end. Device generations tell whether that texture still belongs to the present
 * renderer.
 */
#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Device.h"
#include "platform/render/DrawListReplay.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RendererComponent.h"
#include "platform/render/Screen.h"
#include "platform/render/WorldPass.h"
#include "platform/scene/GameObject.h"

namespace platform {
namespace {

using namespace render_detail;

RenderStats g_stats;
std::string g_capturePath;
double g_presentWait = 0.0;             // seconds the last present waited for the swap
SDL_Texture* g_scaledTarget = nullptr;  // the frame at a set resolution, scaled to the window
// The device generation that g_scaledTarget was created under. On a mismatch the pointer belongs
// to a replaced renderer and must be neither used nor destroyed.
std::uint64_t g_scaledGeneration = 0;

void Clear(Color c) {
    SDL_SetRenderDrawColor(CurrentDevice().renderer, Channel(c.r), Channel(c.g), Channel(c.b),
                           Channel(c.a));
    SDL_RenderClear(CurrentDevice().renderer);
}

void Accumulate(const Batch& batch) {
    g_stats.geometryCalls += batch.stats().geometryCalls;
    g_stats.copyCalls += batch.stats().copyCalls;
    g_stats.triangles += batch.stats().triangles;
}

// Collects the renderers this camera sees, sorts them and lets each draw itself through one pass.
// There is no depth buffer, so this order alone decides what covers what.
void DrawWorld(const Camera& camera, Batch& batch) {
    struct Item {
        int order;
        float depth;
        std::uint64_t enabled;
        RendererComponent* renderer;
    };
    WorldPass pass(camera, batch);
    std::vector<Item> items;
    const auto& all = RendererComponent::all();
    items.reserve(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        RendererComponent* r = all[i];
        if (!r->isActiveAndEnabled())
            continue;
        const int layer = r->gameObject()->layer;
        // Layer 5 is tested against bit 5 of the mask. Layers outside 0 to 31 have no bit, and
        // shifting by them would be undefined, so every camera draws them.
        if (layer >= 0 && layer < 32 && !(camera.cullingMask & (1u << layer)))
            continue;
        // The depth is worked out once here, so the sort compares stored numbers instead of
        // calling SortPosition again for each comparison.
        items.push_back({r->sortingOrder, pass.ToCamera(r->SortPosition()).z, r->enableOrder(), r});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order)
            return a.order < b.order;
        // Larger depth goes first, so nearer renderers paint over farther ones.
        if (a.depth != b.depth)
            return a.depth > b.depth;
        // The registry has no set order and std::sort is not stable; without this tie-break,
        // renderers at equal depth could swap places between frames.
        return a.enabled < b.enabled;
    });
    for (const Item& item : items)
        item.renderer->Draw(pass);
    // Sends what is still queued while this camera's target is set, before RenderFrame moves to
    // another one.
    batch.Flush();
    // Adds up over cameras, so a renderer drawn by two of them counts twice.
    g_stats.renderersDrawn += static_cast<int>(items.size());
}

// Where the screen's frame is drawn: the window itself, or a texture of the set resolution.
SDL_Texture* ScreenTarget() {
    Device& d = CurrentDevice();
    // Null stands for the renderer's default target. InitOffscreen gives the surface and the
    // Screen the same size, so no scaling step is used there.
    if (d.surface)
        return nullptr;
    // The output size is the current target's: ask for the window's own, not that of the
    // render texture a camera has just drawn into (that mistake sent every frame through a
    // window-sized texture and a full-window copy).
    SDL_SetRenderTarget(d.renderer, nullptr);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(d.renderer, &ow, &oh);
    if (Screen::width() == ow && Screen::height() == oh)
        return nullptr;
    int tw = 0, th = 0;
    if (g_scaledTarget && g_scaledGeneration == d.generation)
        SDL_QueryTexture(g_scaledTarget, nullptr, nullptr, &tw, &th);
    // The texture is kept between frames and made anew only when the device or the set resolution
    // has changed.
    if (!g_scaledTarget || g_scaledGeneration != d.generation || tw != Screen::width() ||
        th != Screen::height()) {
        if (g_scaledTarget && g_scaledGeneration == d.generation)
            SDL_DestroyTexture(g_scaledTarget);
        g_scaledTarget =
            SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                              Screen::width(), Screen::height());
        g_scaledGeneration = d.generation;
        if (g_scaledTarget)
            SDL_SetTextureScaleMode(g_scaledTarget, SDL_ScaleModeLinear);
    }
    // Null if the creation failed; the caller then draws straight to the window.
    return g_scaledTarget;
}

// Returns the current target's pixels as a surface that the caller must free, or null on failure.
SDL_Surface* ReadFrame() {
    Device& d = CurrentDevice();
    if (!d.renderer)
        return nullptr;
    SDL_RenderFlush(d.renderer);
    if (d.surface) {
        // The extra reference lets the caller free the result as usual without destroying the
        // surface that the device still draws into.
        d.surface->refcount++;
        return d.surface;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(d.renderer, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s && SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels,
                                  s->pitch) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

}  // namespace

namespace {
bool g_drawEveryFrame = true;
}  // namespace

void Renderer::SetDrawEveryFrame(bool draw) {
    g_drawEveryFrame = draw;
}

bool Renderer::DrawsThisFrame() {
    // Must stay the same condition as in Render, or callers would skip building a frame that does
    // get drawn.
    return IsReady() && (g_drawEveryFrame || !g_capturePath.empty());
}

void Renderer::Render() {
    // Reset here as well as in Present, so a frame that is not drawn reports no wait.
    g_presentWait = 0.0;
    // A pending capture forces drawing even when frames are otherwise skipped. Without a device
    // the path is kept until a frame can be drawn.
    if (!IsReady() || (!g_drawEveryFrame && g_capturePath.empty())) {
        // Nothing to draw into: the recorded list is dropped unseen (rasterising it would cost
        // as much as drawing: a full-screen shade over every headless frame).
        DiscardDrawList();
        return;
    }
    RenderFrame();
    if (!g_capturePath.empty()) {
        // Has to come before Present: the contents of the back buffer are not to be relied on
        // after the swap.
        SaveScreenshot(g_capturePath);
        // Cleared even when saving failed, so each request is tried once.
        g_capturePath.clear();
    }
    Present();
}

bool Renderer::InitOffscreen(int width, int height) {
    // Releases the earlier target first; if a step below fails, no target is left.
    Shutdown();
    width = std::max(1, width);
    height = std::max(1, height);
    Device& d = CurrentDevice();
    d.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!d.surface) {
        Log::ErrorF("offscreen target {}x{}: {}", width, height, SDL_GetError());
        return false;
    }
    d.renderer = SDL_CreateSoftwareRenderer(d.surface);
    if (!d.renderer) {
        Log::ErrorF("software renderer: {}", SDL_GetError());
        SDL_FreeSurface(d.surface);
        d.surface = nullptr;
        return false;
    }
    d.software = true;
    // Marks textures made for an earlier device as stale, as ScreenTarget checks for its own.
    ++d.generation;
    SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_BLEND);
    Screen::SetTargetSize(width, height);
    return true;
}

void Renderer::Shutdown() {
    Device& d = CurrentDevice();
    // The order matters: the texture goes before the renderer that owns it, and the renderer
    // before the surface it draws into.
    if (g_scaledTarget && g_scaledGeneration == d.generation && d.renderer)
        SDL_DestroyTexture(g_scaledTarget);
    g_scaledTarget = nullptr;
    DestroyDeviceRenderer();
    if (d.surface)
        SDL_FreeSurface(d.surface);
    d.surface = nullptr;
    d.software = false;
}

bool Renderer::IsReady() {
    return HasDevice();
}

bool Renderer::IsOffscreen() {
    return CurrentDevice().surface != nullptr;
}

std::string Renderer::DriverName() {
    SDL_RendererInfo info{};
    if (!HasDevice() || SDL_GetRendererInfo(CurrentDevice().renderer, &info) != 0)
        return {};
    return info.name ? info.name : "";
}

void Renderer::RenderFrame() {
    if (!IsReady())
        return;
    Device& d = CurrentDevice();
    g_stats = {};
    TintCacheNewFrame();
    Batch& batch = FrameBatch();

    // A copy, so sorting leaves the camera registry's own order alone.
    std::vector<Camera*> cameras(Camera::allCameras());
    // A stable sort keeps cameras of equal depth in registry order.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // Texture cameras go first, so that the screen cameras and the draw list can show this frame's
    // result.
    for (Camera* camera : cameras) {
        if (!camera->targetTexture || !camera->isActiveAndEnabled())
            continue;
        RenderTexture& rt = *camera->targetTexture;
        // A texture that the game reads is drawn on the CPU beside a GPU device (see
        // BeginCpuPass): reading it back from the GPU would stall the frame.
        const bool onCpu = BeginCpuPass(rt);
        if (!onCpu) {
            SDL_Texture* target = NativeOf(&rt);
            if (!target)
                continue;
            SDL_SetRenderTarget(d.renderer, target);
        }
        batch.Begin(rt.width(), rt.height());
        if (camera->clearBackground)
            Clear(camera->backgroundColor);
        DrawWorld(*camera, batch);
        Accumulate(batch);
        if (onCpu)
            EndCpuPass(rt);
        else if (rt.readable)
            ReadBackRenderTexture(rt);
    }

    SDL_Texture* screenTarget = ScreenTarget();
    // Set again after ScreenTarget, which may have switched to the window while measuring it.
    SDL_SetRenderTarget(d.renderer, screenTarget);
    SDL_RenderSetClipRect(d.renderer, nullptr);
    batch.Begin(Screen::width(), Screen::height());
    bool cleared = false;
    for (Camera* camera : cameras) {
        if (camera->targetTexture || !camera->isActiveAndEnabled())
            continue;
        // The first screen camera clears even when it asks not to, or the previous frame would
        // show through; later ones may draw over it.
        if (camera->clearBackground || !cleared)
            Clear(camera->backgroundColor);
        cleared = true;
        DrawWorld(*camera, batch);
    }
    // With no active screen camera, the draw list still gets a fresh black background.
    if (!cleared)
        Clear(Color::Black());
    ReplayDrawList(batch);
    Accumulate(batch);

    if (screenTarget) {
        SDL_SetRenderTarget(d.renderer, nullptr);
        // Null rectangles stretch the whole texture over the whole window: a 960 × 540 frame in a
        // 1920 × 1080 window is doubled both ways.
        SDL_RenderCopy(d.renderer, screenTarget, nullptr, nullptr);
    }
}

void Renderer::Present() {
    Device& d = CurrentDevice();
    g_presentWait = 0.0;
    if (!d.renderer)
        return;
    SDL_RenderFlush(d.renderer);
    // An offscreen surface has no swap, so the wait stays 0.
    if (d.surface)
        return;
    // The drawing commands are out; what the present takes now is the wait for the swap.
    const Uint64 start = SDL_GetPerformanceCounter();
    SDL_RenderPresent(d.renderer);
    // Counter ticks over ticks per second: 80,000 at 10,000,000 per second make 0.008 s.
    g_presentWait = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                    static_cast<double>(SDL_GetPerformanceFrequency());
}

double Renderer::LastPresentWait() {
    return g_presentWait;
}

Color Renderer::ReadPixel(int x, int y) {
    Device& d = CurrentDevice();
    if (!d.renderer)
        return Color::Clear();
    SDL_RenderFlush(d.renderer);
    std::uint32_t p = 0;
    if (d.surface) {
        if (x < 0 || y < 0 || x >= d.surface->w || y >= d.surface->h)
            return Color::Clear();
        // Surface rows run from the top, so y is flipped: at height 720, y = 0 reads row 719. The
        // pitch counts bytes, hence the byte pointer.
        const auto* row = static_cast<const std::uint8_t*>(d.surface->pixels) +
                          (d.surface->h - 1 - y) * d.surface->pitch;
        p = reinterpret_cast<const std::uint32_t*>(row)[x];
    } else {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(d.renderer, &w, &h);
        const SDL_Rect r{x, h - 1 - y, 1, 1};
        if (SDL_RenderReadPixels(d.renderer, &r, SDL_PIXELFORMAT_ARGB8888, &p, 4) != 0)
            return Color::Clear();
    }
    // Unpacks 0xAARRGGBB: 0xFF804000 gives alpha 1, red 128/255, green 64/255 and blue 0.
    return {static_cast<float>((p >> 16) & 0xff) / 255.0f,
            static_cast<float>((p >> 8) & 0xff) / 255.0f, static_cast<float>(p & 0xff) / 255.0f,
            static_cast<float>(p >> 24) / 255.0f};
}

bool Renderer::SaveScreenshot(const std::string& path) {
    SDL_Surface* frame = ReadFrame();
    if (!frame) {
        Log::ErrorF("screenshot {}: no frame to save", path);
        return false;
    }
    // The frame is opaque; keep the file so whatever the clear colour's alpha was.
    SDL_Surface* opaque = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(frame);
    // A failed conversion leaves a null surface, which skips the save and is logged below;
    // SDL_FreeSurface accepts null.
    const bool ok = opaque && IMG_SavePNG(opaque, path.c_str()) == 0;
    if (!ok)
        Log::ErrorF("screenshot {}: {}", path, IMG_GetError());
    SDL_FreeSurface(opaque);
    return ok;
}

void Renderer::CaptureNextFrame(const std::string& path) {
    // Holds one request: a later call before the next drawn frame replaces the path, and an empty
    // path cancels it.
    g_capturePath = path;
}

RenderStats Renderer::LastFrameStats() {
    // Describes the last frame that was drawn; skipped frames leave the numbers as they were.
    return g_stats;
}

}  // namespace platform
