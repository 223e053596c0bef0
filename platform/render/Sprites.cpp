#include "platform/render/Sprites.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>

#include "platform/base/Log.h"
#include "platform/render/Device.h"
#include "platform/render/Screen.h"
#include "platform/scene/Resources.h"

namespace platform {
namespace {

using render_detail::SurfaceTexture;

// Pictures loaded from files, by (path, width, height). Rasterising an SVG is the slow part of
// building a screen, so every picture is kept while anything holds it (keeping it then costs
// nothing) and, beyond those, up to FILE_IDLE_BUDGET_BYTES of pictures nobody holds, the least
// recently asked for dropped first when a new one comes in. The budget holds the pictures of the
// screens a player goes back to between levels (settings, shop, leaderboard: about 7 MiB at the
// reference size); with 4 MiB they were drawn again on every visit. On a GPU the budget is kept
// in proportion to the screen's area (the pictures are rasterised at the size they are seen), so
// a small window keeps the same screens' pictures, not four times as many.
constexpr std::size_t FILE_IDLE_BUDGET_BYTES = 8u << 20;
constexpr double REFERENCE_SCREEN_PIXELS = 1080.0 * 1920.0;

std::size_t FileIdleBudget() {
    if (!render_detail::HasDevice() || render_detail::CurrentDevice().software)
        return FILE_IDLE_BUDGET_BYTES;
    const double share =
        static_cast<double>(Screen::width()) * Screen::height() / REFERENCE_SCREEN_PIXELS;
    return static_cast<std::size_t>(static_cast<double>(FILE_IDLE_BUDGET_BYTES) *
                                    std::clamp(share, 0.25, 1.0));
}
// Generated shapes are kept the same way with a budget of their own: a screen's large panels
// (the settings' is 2.6 MiB) go with the screen, while the small ones every screen uses stay.
// Making a shape again is cheap, and it is only painted once it is drawn.
constexpr std::size_t SHAPE_IDLE_BUDGET_BYTES = 1u << 20;

using FileKey = std::tuple<std::string, int, int>;
struct FileEntry {
    SpritePtr sprite;
    std::size_t bytes = 0;
    std::list<FileKey>::iterator use;  // its place in the use order
};
struct FileState {
    std::map<FileKey, FileEntry> entries;
    std::list<FileKey> uses;  // most recently asked for first
    // The natural size of each SVG whose aspect was asked for, found once per file.
    std::map<std::string, std::pair<int, int>> naturalSizes;
};

FileState& FileCache() {
    static auto* cache = new FileState();
    return *cache;
}

bool Idle(const FileEntry& e) {
    return e.sprite.use_count() == 1;
}

std::size_t IdleBytes(const FileState& cache) {
    std::size_t bytes = 0;
    for (const auto& [key, e] : cache.entries)
        if (Idle(e))
            bytes += e.bytes;
    return bytes;
}

// Makes room for `incoming` idle bytes: pictures in use are kept whatever their age.
void KeepWithinBudget(FileState& cache, std::size_t incoming, std::size_t budget) {
    std::size_t idle = IdleBytes(cache);
    for (auto it = cache.uses.end(); it != cache.uses.begin() && idle + incoming > budget;) {
        --it;
        auto entry = cache.entries.find(*it);
        if (!Idle(entry->second))
            continue;
        idle -= entry->second.bytes;
        cache.entries.erase(entry);
        it = cache.uses.erase(it);
    }
}

// The width and height an SVG file declares on its root element, when they are plain whole
// numbers of pixels: then they are what the rasteriser takes for its natural size, and the
// picture need not be drawn once just to learn them. Anything else (units, fractions, no size)
// answers nothing.
std::optional<std::pair<int, int>> DeclaredSvgSize(SDL_RWops* rw) {
    char head[2048];
    const Sint64 start = SDL_RWtell(rw);
    const std::size_t n = SDL_RWread(rw, head, 1, sizeof head);
    SDL_RWseek(rw, start, RW_SEEK_SET);
    std::string_view text(head, n);
    std::size_t at = text.find_first_not_of(" \t\r\n");
    if (at != std::string_view::npos && text.substr(at, 5) == "<?xml") {
        const std::size_t end = text.find("?>", at);
        at = end == std::string_view::npos ? end : text.find_first_not_of(" \t\r\n", end + 2);
    }
    if (at == std::string_view::npos || text.substr(at, 4) != "<svg" || at + 4 >= text.size() ||
        !std::isspace(static_cast<unsigned char>(text[at + 4])))
        return std::nullopt;
    const std::size_t close = text.find('>', at);
    if (close == std::string_view::npos)
        return std::nullopt;
    const std::string_view tag = text.substr(at, close - at);
    auto attribute = [&](std::string_view name) -> int {
        int found = 0;
        for (std::size_t i = tag.find(name); i != std::string_view::npos;
             i = tag.find(name, i + 1)) {
            if (!std::isspace(static_cast<unsigned char>(tag[i - 1])))
                continue;
            std::size_t j = i + name.size();
            if (tag.substr(j, 2) != "=\"")
                continue;
            j += 2;
            const std::size_t end = tag.find('"', j);
            if (end == std::string_view::npos || found != 0)
                return 0;  // unterminated or said twice
            std::string_view value = tag.substr(j, end - j);
            if (value.size() > 2 && value.substr(value.size() - 2) == "px")
                value.remove_suffix(2);
            if (value.empty() || value.size() > 5 ||
                value.find_first_not_of("0123456789") != std::string_view::npos)
                return 0;
            found = std::stoi(std::string(value));
            if (found == 0)
                return 0;
        }
        return found;
    };
    const int w = attribute("width"), h = attribute("height");
    if (w <= 0 || h <= 0)
        return std::nullopt;
    return std::make_pair(w, h);
}

// The size the SVG rasterises at when given none: declared, or found by drawing it once.
std::optional<std::pair<int, int>> NaturalSvgSize(FileState& cache, const std::string& path,
                                                  SDL_RWops* rw) {
    if (auto it = cache.naturalSizes.find(path); it != cache.naturalSizes.end())
        return it->second;
    std::optional<std::pair<int, int>> size = DeclaredSvgSize(rw);
    if (!size) {
        const Sint64 start = SDL_RWtell(rw);
        SDL_Surface* natural = IMG_LoadSVG_RW(rw);
        SDL_RWseek(rw, start, RW_SEEK_SET);
        if (natural && natural->w > 0 && natural->h > 0)
            size = std::make_pair(natural->w, natural->h);
        SDL_FreeSurface(natural);
    }
    if (size)
        cache.naturalSizes[path] = *size;
    return size;
}

FileState& ShapeCache() {
    static auto* cache = new FileState();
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
// negative inside) gives a pixel centre: a one-pixel ramp, the same on every run. A template, as
// it is called for every pixel of every panel the screens are built with.
template <class Distance>
SDL_Surface* Shape(int w, int h, const Distance& distance) {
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

// A shape's pixels are made when it is first drawn: screens are built whole, with panels for
// views that may never be shown (the chest room's are 4 MiB).
template <class Distance>
SpritePtr MakeShape(int w, int h, Distance distance, std::string name) {
    auto texture = std::make_shared<SurfaceTexture>(
        w, h, [w, h, distance = std::move(distance)] { return Shape(w, h, distance); });
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture;
    sprite->name = std::move(name);
    return sprite;
}

SpritePtr CachedShape(const std::string& name, const std::function<SpritePtr()>& make) {
    FileState& cache = ShapeCache();
    FileKey key{name, 0, 0};
    if (auto it = cache.entries.find(key); it != cache.entries.end()) {
        cache.uses.splice(cache.uses.begin(), cache.uses, it->second.use);
        return it->second.sprite;
    }
    SpritePtr s = make();
    const std::size_t bytes = static_cast<std::size_t>(s->texture->width()) *
                              static_cast<std::size_t>(s->texture->height()) * 4u;
    KeepWithinBudget(cache, bytes, SHAPE_IDLE_BUDGET_BYTES);
    cache.uses.push_front(key);
    cache.entries.emplace(std::move(key), FileEntry{s, bytes, cache.uses.begin()});
    return s;
}

bool EnsureImageInit() {
    static const bool ok = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    return ok;
}

}  // namespace

SpritePtr Sprites::Load(const std::string& path, int pixelWidth, int pixelHeight) {
    FileKey key{path, pixelWidth, pixelHeight};
    FileState& cache = FileCache();
    if (auto it = cache.entries.find(key); it != cache.entries.end()) {
        cache.uses.splice(cache.uses.begin(), cache.uses, it->second.use);
        return it->second.sprite;
    }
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
            if (auto natural = NaturalSvgSize(cache, path, rw)) {
                const auto [nw, nh] = *natural;
                if (w == 0)
                    w = std::max(1, static_cast<int>(
                                        std::lround(static_cast<float>(h) * static_cast<float>(nw) /
                                                    static_cast<float>(nh))));
                else
                    h = std::max(1, static_cast<int>(
                                        std::lround(static_cast<float>(w) * static_cast<float>(nh) /
                                                    static_cast<float>(nw))));
            }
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
    const std::size_t bytes =
        static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4u;
    SpritePtr sprite = MakeSprite(surface, path);
    KeepWithinBudget(cache, bytes, FileIdleBudget());
    cache.uses.push_front(key);
    cache.entries.emplace(std::move(key), FileEntry{sprite, bytes, cache.uses.begin()});
    return sprite;
}

std::size_t Sprites::IdleCacheBytes() {
    return IdleBytes(FileCache());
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
        auto s = MakeShape(
            diameter, diameter, [r](float x, float y) { return std::hypot(x - r, y - r) - r; },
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
        auto s = MakeShape(
            diameter, diameter,
            [=](float x, float y) { return std::abs(std::hypot(x - r, y - r) - mid) - half; },
            "Ring");
        const_cast<Sprite&>(*s).radial = true;
        return s;
    });
}

SpritePtr Sprites::RoundedRect(int width, int height, float radius) {
    width = std::clamp(width, 1, 4096);
    height = std::clamp(height, 1, 4096);
    radius = std::clamp(radius, 0.0f, static_cast<float>(std::min(width, height)) * 0.5f);
    return CachedShape(
        "rrect:" + std::to_string(width) + "x" + std::to_string(height) + ":" +
            std::to_string(radius),
        [&] {
            const float hw = static_cast<float>(width) * 0.5f;
            const float hh = static_cast<float>(height) * 0.5f;
            auto s = MakeShape(
                width, height,
                [=](float x, float y) {
                    const float qx = std::abs(x - hw) - (hw - radius);
                    const float qy = std::abs(y - hh) - (hh - radius);
                    const float ox = std::max(qx, 0.0f);
                    const float oy = std::max(qy, 0.0f);
                    // Away from the corners one of them is 0, and the length is
                    // the other one exactly.
                    const float out = ox == 0.0f ? oy : oy == 0.0f ? ox : std::hypot(ox, oy);
                    return out + std::min(std::max(qx, qy), 0.0f) - radius;
                },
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
    FileCache().entries.clear();
    FileCache().uses.clear();
    FileCache().naturalSizes.clear();
    ShapeCache().entries.clear();
    ShapeCache().uses.clear();
}

}  // namespace platform
