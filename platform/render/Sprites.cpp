#include "platform/render/Sprites.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "platform/base/Log.h"
#include "platform/render/Device.h"
#include "platform/scene/Resources.h"

namespace platform {
namespace {

using render_detail::SurfaceTexture;

std::map<std::tuple<std::string, int, int>, SpritePtr>& FileCache() {
    static auto* cache = new std::map<std::tuple<std::string, int, int>, SpritePtr>();
    return *cache;
}
std::map<std::string, SpritePtr>& ShapeCache() {
    static auto* cache = new std::map<std::string, SpritePtr>();
    return *cache;
}

SpritePtr MakeSprite(SDL_Surface* surface, std::string name) {
    auto texture = std::make_shared<SurfaceTexture>(surface);
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture;
    sprite->name = std::move(name);
    return sprite;
}

// White pixels whose alpha is the coverage that `distance` (pixels outside the shape's edge,
// negative inside) gives a pixel centre: a one-pixel ramp, the same on every run.
SDL_Surface* Shape(int w, int h, const std::function<float(float, float)>& distance) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s)
        return nullptr;
    for (int y = 0; y < h; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            const float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            row[x] = (std::uint32_t(render_detail::Channel(coverage)) << 24) | 0x00ffffffu;
        }
    }
    return s;
}

SpritePtr CachedShape(const std::string& key, const std::function<SpritePtr()>& make) {
    auto& cache = ShapeCache();
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    SpritePtr s = make();
    cache[key] = s;
    return s;
}

bool EnsureImageInit() {
    static const bool ok = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    return ok;
}

}  // namespace

SpritePtr Sprites::Load(const std::string& path, int pixelWidth, int pixelHeight) {
    auto key = std::make_tuple(path, pixelWidth, pixelHeight);
    auto& cache = FileCache();
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    if (path.empty() || path.find("..") != std::string::npos || path.front() == '/') {
        Log::ErrorF("sprite '{}': not a path inside the asset folder", path);
        return nullptr;
    }
    EnsureImageInit();
    const std::string file = (Resources::AssetRoot() / path).string();
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) {
        Log::ErrorF("sprite '{}': cannot open {}", path, file);
        return nullptr;
    }
    SDL_Surface* surface = nullptr;
    if (IMG_isSVG(rw)) {
        int w = pixelWidth, h = pixelHeight;
        if ((w == 0) != (h == 0)) {
            // One side given: keep the picture's own aspect.
            SDL_Surface* natural = IMG_LoadSVG_RW(rw);
            SDL_RWseek(rw, 0, RW_SEEK_SET);
            if (natural && natural->w > 0 && natural->h > 0) {
                if (w == 0)
                    w = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) *
                                                                 static_cast<float>(natural->w) /
                                                                 static_cast<float>(natural->h))));
                else
                    h = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) *
                                                                 static_cast<float>(natural->h) /
                                                                 static_cast<float>(natural->w))));
            }
            SDL_FreeSurface(natural);
        }
        surface = (w > 0 && h > 0) ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_LoadSVG_RW(rw);
    } else {
        surface = IMG_Load_RW(rw, 0);
    }
    SDL_RWclose(rw);
    if (!surface) {
        Log::ErrorF("sprite '{}': {}", path, IMG_GetError());
        return nullptr;
    }
    SpritePtr sprite = MakeSprite(surface, path);
    cache[key] = sprite;
    return sprite;
}

SpritePtr Sprites::LoadFile(const std::string& file) {
    EnsureImageInit();
    SDL_Surface* surface = IMG_Load(file.c_str());
    if (!surface) {
        Log::ErrorF("picture {}: {}", file, IMG_GetError());
        return nullptr;
    }
    return MakeSprite(surface, file);
}

SpritePtr Sprites::Circle(int diameter) {
    diameter = std::clamp(diameter, 1, 4096);
    return CachedShape("circle:" + std::to_string(diameter), [&] {
        const float r = static_cast<float>(diameter) * 0.5f;
        auto s = MakeSprite(Shape(diameter, diameter,
                                  [r](float x, float y) { return std::hypot(x - r, y - r) - r; }),
                            "Circle");
        const_cast<Sprite&>(*s).radial = true;
        return s;
    });
}

SpritePtr Sprites::Ring(int diameter, float thickness) {
    diameter = std::clamp(diameter, 1, 4096);
    return CachedShape("ring:" + std::to_string(diameter) + ":" + std::to_string(thickness), [&] {
        const float r = static_cast<float>(diameter) * 0.5f;
        const float half = std::max(0.5f, thickness * 0.5f);
        const float mid = r - half;
        auto s = MakeSprite(Shape(diameter, diameter,
                                  [=](float x, float y) {
                                      return std::abs(std::hypot(x - r, y - r) - mid) - half;
                                  }),
                            "Ring");
        const_cast<Sprite&>(*s).radial = true;
        return s;
    });
}

SpritePtr Sprites::RoundedRect(int width, int height, float radius) {
    width = std::clamp(width, 1, 4096);
    height = std::clamp(height, 1, 4096);
    radius = std::clamp(radius, 0.0f, static_cast<float>(std::min(width, height)) * 0.5f);
    return CachedShape("rrect:" + std::to_string(width) + "x" + std::to_string(height) + ":" +
                           std::to_string(radius),
                       [&] {
                           const float hw = static_cast<float>(width) * 0.5f;
                           const float hh = static_cast<float>(height) * 0.5f;
                           auto s = MakeSprite(
                               Shape(width, height,
                                     [=](float x, float y) {
                                         const float qx = std::abs(x - hw) - (hw - radius);
                                         const float qy = std::abs(y - hh) - (hh - radius);
                                         const float ox = std::max(qx, 0.0f);
                                         const float oy = std::max(qy, 0.0f);
                                         return std::hypot(ox, oy) +
                                                std::min(std::max(qx, qy), 0.0f) - radius;
                                     }),
                               "RoundedRect");
                           const float b = std::ceil(radius) + 1.0f;
                           const_cast<Sprite&>(*s).border = {b, b, b, b};
                           return s;
                       });
}

SpritePtr Sprites::FromPixels(int width, int height, std::span<const std::uint32_t> argb) {
    width = std::max(1, width);
    height = std::max(1, height);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s)
        return nullptr;
    for (int y = 0; y < height; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            row[x] = i < argb.size() ? argb[i] : 0u;
        }
    }
    return MakeSprite(s, "Pixels");
}

SpritePtr Sprites::FromTexture(TexturePtr texture, float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::move(texture);
    sprite->pixelsPerUnit = pixelsPerUnit;
    sprite->name = "Texture";
    return sprite;
}

void Sprites::ClearCache() {
    FileCache().clear();
    ShapeCache().clear();
}

}  // namespace platform
