// Text: fonts found at start-up, glyphs rasterised once per face and size into atlas pages, and
// the layout that turns tagged text into glyph quads.
//
// A face is (bold, pixel size, outline width). Its glyphs are SDL_ttf's blended (anti-aliased)
// renderings in white, packed into shelf-filled pages; colour comes from the vertex colour when
// drawn. Text is rasterised at scales on a ladder of eighth-octave steps (rounded up), so a label
// whose scale is tweened reuses a few faces instead of making one per frame; the faces' pages
// share a budget, and the faces least recently drawn (never one drawn in the current frame) are
// closed when it is exceeded. All faces of one weight and outline share a single open font, set
// to the size of the face that uses it: an open font at each size cost about 270 KiB (FreeType's
// sizes and SDL_ttf's cache of every glyph it rendered), and labels whose size is tweened or
// fitted to their box use a few dozen sizes. Each glyph's picture is SDL_ttf's cell: its top is the
// face's ascent line, its left the pen position shifted by the glyph's negative bearing, so placing
// cells at the pen positions reproduces SDL_ttf's own line rendering.

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "platform/render/Device.h"
#include "platform/render/Fonts.h"
#include "platform/render/TextLayout.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

using render_detail::SurfaceTexture;

constexpr int PAGE_SIZE = 512;
constexpr int FIRST_PAGE_MIN = 64;
constexpr std::size_t PAGE_BUDGET_BYTES = 4u << 20;

// Open faces beyond this many are closed, the least recently laid out first.
constexpr std::size_t FACE_LIMIT = 64;

// A glyph's metrics are read when it is first laid out; its picture is rasterised into the
// face's pages only when the face is first drawn, so measuring text (a label that fits itself to
// its box is measured at several sizes) costs no atlas space. The pictures go into the pages in
// the order the glyphs were first laid out.
struct Glyph {
    Uint32 ch = 0;  // the code point rendered: '?' for one the font lacks
    int page = -1;
    SDL_Rect cell{0, 0, 0, 0};
    int offsetX = 0;
    int advance = 0;
    bool hasInk = false;    // not blank: it has a picture to draw
    bool pictured = false;  // its picture has been put into a page (or failed to be)
};

// A page is `side` pixels square in the layout of its glyphs, but on a GPU its picture is only as
// tall as the shelves in use (a power of two, doubled as they come): a face drawn for one short
// label takes a strip, not a square most of which stays blank.
struct Page {
    std::unique_ptr<SurfaceTexture> texture;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    int side = 0;
};

std::size_t PageBytes(const Page& p) {
    return static_cast<std::size_t>(p.texture->width()) *
           static_cast<std::size_t>(p.texture->height()) * 4u;
}

// One open font per weight and outline width, at the size last asked of it.
struct SharedFont {
    TTF_Font* font = nullptr;
    int size = 0;
};

struct Face {
    SharedFont* shared = nullptr;
    int size = 0;
    int ascent = 0, descent = 0, lineSkip = 0, outline = 0;
    std::unordered_map<char32_t, Glyph> glyphs;
    std::vector<Glyph*> unpictured;  // laid out, not yet rasterised, in that order
    std::vector<Page> pages;
    std::int64_t lastFrame = 0;  // the frame it was last laid out in
};

struct FontState {
    std::string overridePath;
    // Pictures of pages that grew, kept to the end of the frame for the glyphs already drawn
    // from them in it.
    std::vector<std::unique_ptr<SurfaceTexture>> retired;
    std::int64_t retiredFrame = 0;
    std::map<std::pair<bool, int>, SharedFont> fonts;  // by (bold, outline)
    std::map<std::tuple<bool, int, int>, std::unique_ptr<Face>> faces;
    std::size_t pageBytes = 0;  // of every face's pages
    bool warned = false;
};

FontState& State() {
    static auto* state = new FontState();
    return *state;
}

bool EnsureTtf() {
    static const bool ok = TTF_WasInit() || TTF_Init() == 0;
    return ok;
}

std::string FindInstalled(bool bold) {
    static const char* BOLD[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                 "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"};
    static const char* REGULAR[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"};
    for (const char* p : bold ? BOLD : REGULAR)
        if (std::filesystem::exists(p))
            return p;
    for (const char* p : bold ? REGULAR : BOLD)
        if (std::filesystem::exists(p))
            return p;
    return {};
}

void CloseFace(FontState& state, Face& face) {
    for (const Page& p : face.pages)
        state.pageBytes -= PageBytes(p);
}

// The face's font, set to the face's size.
TTF_Font* Sized(Face& face) {
    SharedFont& shared = *face.shared;
    if (shared.size != face.size && TTF_SetFontSize(shared.font, face.size) == 0)
        shared.size = face.size;
    return shared.font;
}

// Closes the least recently laid-out faces, never one of this frame, until the pages and
// `incoming` more bytes fit and no more than FACE_LIMIT faces are open.
void KeepWithinBudget(std::size_t incoming = 0) {
    auto& state = State();
    const std::int64_t frame = Time::frameCount();
    if (state.retiredFrame < frame)
        state.retired.clear();
    for (;;) {
        const bool tooManyFaces = state.faces.size() > FACE_LIMIT;
        if (!tooManyFaces && state.pageBytes + incoming <= PAGE_BUDGET_BYTES)
            return;
        auto oldest = state.faces.end();
        for (auto it = state.faces.begin(); it != state.faces.end(); ++it)
            if (it->second->lastFrame < frame && (tooManyFaces || !it->second->pages.empty()) &&
                (oldest == state.faces.end() || it->second->lastFrame < oldest->second->lastFrame))
                oldest = it;
        if (oldest == state.faces.end())
            return;
        CloseFace(state, *oldest->second);
        state.faces.erase(oldest);
    }
}

Face* GetFace(bool bold, int size, int outline) {
    auto& state = State();
    auto key = std::make_tuple(bold, size, outline);
    if (auto it = state.faces.find(key); it != state.faces.end()) {
        it->second->lastFrame = Time::frameCount();
        return it->second.get();
    }
    if (!EnsureTtf())
        return nullptr;
    SharedFont& shared = state.fonts[{bold, outline}];
    if (!shared.font) {
        const std::string path = Fonts::Path(bold);
        shared.font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), size);
        if (!shared.font) {
            if (!state.warned)
                Log::ErrorF("text: no usable font ({}); install fonts-dejavu-core or pass --font",
                            path.empty() ? "none found" : TTF_GetError());
            state.warned = true;
            state.fonts.erase({bold, outline});
            return nullptr;
        }
        shared.size = size;
        TTF_SetFontHinting(shared.font, TTF_HINTING_LIGHT);
        if (outline > 0)
            TTF_SetFontOutline(shared.font, outline);
    }
    auto face = std::make_unique<Face>();
    face->shared = &shared;
    face->size = size;
    TTF_Font* font = Sized(*face);
    face->lastFrame = Time::frameCount();
    face->ascent = TTF_FontAscent(font);
    face->descent = TTF_FontDescent(font);
    face->lineSkip = TTF_FontLineSkip(font);
    face->outline = outline;
    Face* raw = face.get();
    state.faces[key] = std::move(face);
    return raw;
}

Glyph& GetGlyph(Face& face, char32_t cp) {
    if (auto it = face.glyphs.find(cp); it != face.glyphs.end())
        return it->second;
    Glyph g;
    g.ch = static_cast<Uint32>(cp);
    TTF_Font* font = Sized(face);
    if (!TTF_GlyphIsProvided32(font, g.ch))
        g.ch = '?';
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(font, g.ch, &minx, &maxx, &miny, &maxy, &advance);
    g.advance = advance;
    // An outline face's cell has the outline on every side and its ascent counts it twice.
    g.offsetX = std::min(0, minx) - face.outline;
    g.hasInk = cp != U' ' && cp != U'\t' && maxx > minx;
    g.pictured = !g.hasInk;
    Glyph& placed = face.glyphs.emplace(cp, g).first->second;
    if (!placed.pictured)
        face.unpictured.push_back(&placed);
    return placed;
}

SDL_Surface* RenderGlyph(Face& face, Uint32 ch) {
    SDL_Surface* s = TTF_RenderGlyph32_Blended(Sized(face), ch, SDL_Color{255, 255, 255, 255});
    if (!s)
        return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return argb;
}

std::unique_ptr<SurfaceTexture> BlankSheet(int width, int height) {
    SDL_Surface* sheet =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(sheet, nullptr, 0x00ffffffu);
    return std::make_unique<SurfaceTexture>(sheet);
}

// The height a page's picture needs to hold `rows` rows: a power of two, at most its side. The
// software renderer draws glyphs through pre-tinted copies, each tied to the picture it was made
// from, so there a page is made full size at once: a page that grew would need them all again.
int SheetHeight(const Page& p, int rows) {
    if (!render_detail::HasDevice() || render_detail::CurrentDevice().software)
        return p.side;
    return std::min(p.side, static_cast<int>(std::bit_ceil(static_cast<unsigned>(rows))));
}

// Gives page `index` of the face a taller picture, its glyphs drawn again where they were.
void Grow(Face& face, int index, int rows) {
    auto& state = State();
    Page& p = face.pages[static_cast<std::size_t>(index)];
    const std::size_t before = PageBytes(p);
    const int height = SheetHeight(p, rows);
    KeepWithinBudget(static_cast<std::size_t>(p.side) * static_cast<std::size_t>(height) * 4u -
                     before);
    std::unique_ptr<SurfaceTexture> taller = BlankSheet(p.side, height);
    for (auto& [cp, g] : face.glyphs) {
        if (g.page != index)
            continue;
        if (SDL_Surface* argb = RenderGlyph(face, g.ch)) {
            taller->Write(argb, g.cell);
            SDL_FreeSurface(argb);
        }
    }
    state.retiredFrame = Time::frameCount();
    state.retired.push_back(std::exchange(p.texture, std::move(taller)));
    state.pageBytes += PageBytes(p) - before;
}

// The rows page `p` needs for the pictures `next` packed on its shelves after a glyph `placed`
// is put at (x, y), up to the first picture that would need a new page.
int RowsAfter(const Page& p, const SDL_Rect& placed, std::span<SDL_Surface* const> next) {
    int x = placed.x + placed.w + 1, y = placed.y, shelf = std::max(p.shelfHeight, placed.h);
    int rows = placed.y + placed.h + 1;
    for (const SDL_Surface* s : next) {
        if (!s)
            continue;
        if (x + s->w + 1 > p.side) {
            x = 0;
            y += shelf + 1;
            shelf = 0;
        }
        if (y + s->h + 1 > p.side)
            break;
        rows = std::max(rows, y + s->h + 1);
        x += s->w + 1;
        shelf = std::max(shelf, s->h);
    }
    return rows;
}

// Puts one glyph's picture `argb` (taken over) into the face's pages. A page's picture is made,
// or grown, tall enough at once for the pictures `next` placed after it in the same pass, so a
// label drawn for the first time makes each page once instead of doubling it row by row.
void Rasterise(Face& face, Glyph& g, SDL_Surface* argb, std::span<SDL_Surface* const> next) {
    g.pictured = true;
    if (!argb)
        return;
    if (face.pages.empty() || face.pages.back().shelfX + argb->w + 1 > face.pages.back().side)
        if (!face.pages.empty()) {
            Page& p = face.pages.back();
            p.shelfX = 0;
            p.shelfY += p.shelfHeight + 1;
            p.shelfHeight = 0;
        }
    if (face.pages.empty() || face.pages.back().shelfY + argb->h + 1 > face.pages.back().side) {
        // A face's first page holds a few dozen glyphs (most labels need no more); later pages
        // are full size.
        const int first = static_cast<int>(std::bit_ceil(
            static_cast<unsigned>(std::clamp(face.size * 6, FIRST_PAGE_MIN, PAGE_SIZE))));
        const int side =
            std::max({face.pages.empty() ? first : PAGE_SIZE, argb->w + 2, argb->h + 2});
        Page page;
        page.side = side;
        const int height = SheetHeight(page, RowsAfter(page, {0, 0, argb->w, argb->h}, next));
        KeepWithinBudget(static_cast<std::size_t>(side) * static_cast<std::size_t>(height) * 4u);
        page.texture = BlankSheet(side, height);
        face.pages.push_back(std::move(page));
        State().pageBytes += PageBytes(face.pages.back());
    } else if (face.pages.back().shelfY + argb->h + 1 > face.pages.back().texture->height()) {
        const Page& p = face.pages.back();
        Grow(face, static_cast<int>(face.pages.size()) - 1,
             RowsAfter(p, {p.shelfX, p.shelfY, argb->w, argb->h}, next));
    }
    Page& p = face.pages.back();
    SDL_Rect dst{p.shelfX, p.shelfY, argb->w, argb->h};
    p.texture->Write(argb, dst);
    p.shelfX += argb->w + 1;
    p.shelfHeight = std::max(p.shelfHeight, argb->h);
    g.page = static_cast<int>(face.pages.size()) - 1;
    g.cell = dst;
    SDL_FreeSurface(argb);
}

// Gives a glyph about to be drawn its picture, after those of every glyph of its face laid out
// before it.
void Picture(Face& face, Glyph& g) {
    if (g.pictured)
        return;
    std::vector<SDL_Surface*> pictures;
    pictures.reserve(face.unpictured.size());
    for (const Glyph* pending : face.unpictured)
        pictures.push_back(RenderGlyph(face, pending->ch));
    const std::span<SDL_Surface* const> all(pictures);
    for (std::size_t i = 0; i < pictures.size(); ++i)
        Rasterise(face, *face.unpictured[i], pictures[i], all.subspan(i + 1));
    face.unpictured.clear();
}

// ---- tags and UTF-8 -------------------------------------------------------------------------

struct Char {
    char32_t cp;
    float size;
    Color color;
};

char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return U'?';
    }
    char32_t cp = extra == 0 ? c : (c & (0x3f >> extra));
    for (int k = 1; k <= extra; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xc0) != 0x80) {
            ++i;
            return U'?';
        }
        cp = (cp << 6) | (cc & 0x3f);
    }
    i += extra + 1;
    return cp;
}

bool ParseHexColor(std::string_view v, Color base, Color& out) {
    if (v.empty() || v.front() != '#' || (v.size() != 7 && v.size() != 9))
        return false;
    std::uint32_t x = 0;
    for (char ch : v.substr(1)) {
        int d = (ch >= '0' && ch <= '9')   ? ch - '0'
                : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                           : -1;
        if (d < 0)
            return false;
        x = (x << 4) | static_cast<std::uint32_t>(d);
    }
    if (v.size() == 7)
        out = Color::Hex(x, base.a);
    else
        out = Color::Hex(x >> 8, base.a * static_cast<float>(x & 0xff) / 255.0f);
    return true;
}

// Reads the tags this game uses and leaves anything else as it stands.
std::vector<Char> Parse(std::string_view text, const TextStyle& style) {
    std::vector<Char> out;
    std::vector<float> sizes{style.size};
    std::vector<Color> colors{style.color};
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                bool used = true;
                if (tag.starts_with("size=")) {
                    float v = 0;
                    try {
                        v = std::stof(std::string(tag.substr(5)));
                    } catch (...) {
                        used = false;
                    }
                    if (used)
                        sizes.push_back(std::max(1.0f, v));
                } else if (tag.starts_with("color=")) {
                    Color c;
                    if (ParseHexColor(tag.substr(6), style.color, c))
                        colors.push_back(c);
                    else
                        used = false;
                } else if (tag == "/size") {
                    if (sizes.size() > 1)
                        sizes.pop_back();
                } else if (tag == "/color") {
                    if (colors.size() > 1)
                        colors.pop_back();
                } else {
                    used = false;
                }
                if (used) {
                    i = close + 1;
                    continue;
                }
            }
        }
        out.push_back({DecodeUtf8(text, i), sizes.back(), colors.back()});
    }
    return out;
}

struct Placed {
    Face* face;
    Glyph* glyph;
    char32_t cp;
    Color color;
    int size;
    float x;  // pen position in rasterised pixels, from the line start
};

struct Line {
    std::vector<Placed> glyphs;
    float width = 0;
    int ascent = 0;
    int lineSkip = 0;
};

// The scale text is rasterised at: the nearest step of 2^(1/8) at or above the asked one, so
// that glyphs are never enlarged and whole powers of two are exact.
float RasterScale(float scale) {
    const float steps = std::ceil(std::log2(scale) * 8.0f - 1e-3f);
    return std::exp2(steps / 8.0f);
}

}  // namespace

bool Fonts::SetPath(const std::string& path) {
    if (!EnsureTtf())
        return false;
    TTF_Font* probe = TTF_OpenFont(path.c_str(), 12);
    if (!probe) {
        Log::ErrorF("--font {}: {}", path, TTF_GetError());
        return false;
    }
    TTF_CloseFont(probe);
    ClearCache();
    State().overridePath = path;
    return true;
}

std::string Fonts::Path(bool bold) {
    auto& state = State();
    if (!state.overridePath.empty())
        return state.overridePath;
    static const std::string boldPath = FindInstalled(true);
    static const std::string regularPath = FindInstalled(false);
    return bold ? boldPath : regularPath;
}

void Fonts::ClearCache() {
    auto& state = State();
    state.retired.clear();
    for (auto& [key, face] : state.faces)
        CloseFace(state, *face);
    state.faces.clear();
    for (auto& [key, shared] : state.fonts)
        TTF_CloseFont(shared.font);
    state.fonts.clear();
}

std::size_t Fonts::CachedPageBytes() {
    return State().pageBytes;
}

namespace {

// Lays the text out; the glyph quads (and the glyphs' pictures) only when `withQuads`.
render_detail::TextLayout Layout(std::string_view text, const TextStyle& style, Rect rect,
                                 float pixelScale, float wrapWidth, bool withQuads) {
    KeepWithinBudget();
    render_detail::TextLayout result;
    pixelScale = RasterScale(std::clamp(pixelScale, 0.05f, 16.0f));
    const std::vector<Char> chars = Parse(text, style);
    float maxWidth = wrapWidth > 0 ? wrapWidth : (style.wrap ? rect.width : 0.0f);
    maxWidth *= pixelScale;

    std::vector<Line> lines(1);
    int lastSpace = -1;  // index in the current line's glyphs
    auto newLine = [&] {
        lines.emplace_back();
        lastSpace = -1;
    };
    float pen = 0;
    const Glyph* previous = nullptr;
    Face* previousFace = nullptr;
    char32_t previousCp = 0;
    for (const Char& c : chars) {
        if (c.cp == U'\n') {
            newLine();
            pen = 0;
            previous = nullptr;
            continue;
        }
        const int px = std::max(1, static_cast<int>(std::lround(c.size * pixelScale)));
        Face* face = GetFace(style.bold, px, 0);
        if (!face)
            return result;
        Glyph& g = GetGlyph(*face, c.cp);
        Line* line = &lines.back();
        if (previous && previousFace == face)
            pen += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(
                Sized(*face), static_cast<Uint32>(previousCp), static_cast<Uint32>(c.cp)));
        if (maxWidth > 0 && c.cp != U' ' && pen + static_cast<float>(g.advance) > maxWidth &&
            !line->glyphs.empty()) {
            // Break at the last space; a word longer than the line breaks where it overflows.
            std::vector<Placed> carry;
            if (lastSpace >= 0) {
                carry.assign(line->glyphs.begin() + lastSpace + 1, line->glyphs.end());
                line->glyphs.resize(static_cast<std::size_t>(lastSpace));
            }
            newLine();
            line = &lines.back();
            const float shift = carry.empty() ? 0.0f : carry.front().x;
            for (Placed& p : carry) {
                p.x -= shift;
                line->glyphs.push_back(p);
            }
            pen = pen - shift;
            if (carry.empty())
                pen = 0;
        }
        if (c.cp == U' ')
            lastSpace = static_cast<int>(line->glyphs.size());
        line->glyphs.push_back({face, &g, c.cp, c.color, px, pen});
        pen += static_cast<float>(g.advance);
        previous = &g;
        previousFace = face;
        previousCp = c.cp;
    }

    // Line metrics; an empty line takes the style's own size.
    Face* baseFace =
        GetFace(style.bold, std::max(1, static_cast<int>(std::lround(style.size * pixelScale))), 0);
    if (!baseFace)
        return result;
    float blockHeight = 0, blockWidth = 0;
    for (Line& line : lines) {
        float w = 0;
        for (const Placed& p : line.glyphs) {
            if (p.cp != U' ')
                w = std::max(w, p.x + static_cast<float>(p.glyph->advance));
            line.ascent = std::max(line.ascent, p.face->ascent);
            line.lineSkip = std::max(line.lineSkip, p.face->lineSkip);
        }
        if (line.glyphs.empty()) {
            line.ascent = baseFace->ascent;
            line.lineSkip = baseFace->lineSkip;
        }
        line.width = w;
        blockWidth = std::max(blockWidth, w);
        blockHeight += static_cast<float>(line.lineSkip) * style.lineSpacing;
    }
    result.size = {blockWidth / pixelScale, blockHeight / pixelScale};
    if (!withQuads)
        return result;

    const int column = static_cast<int>(style.align) % 3;
    const int row = static_cast<int>(style.align) / 3;
    float top = row == 0   ? rect.yMax() * pixelScale
                : row == 1 ? rect.center().y * pixelScale + blockHeight * 0.5f
                           : rect.y * pixelScale + blockHeight;
    const float inv = 1.0f / pixelScale;
    const int outlinePx =
        style.effect == TextEffect::Outline
            ? std::max(1, static_cast<int>(std::lround(style.effectDistance * pixelScale)))
            : 0;
    const float shadow = style.effectDistance * pixelScale;

    std::vector<render_detail::GlyphQuad> effectQuads, mainQuads;
    for (const Line& line : lines) {
        const float baseline = top - static_cast<float>(line.ascent);
        const float x0 = column == 0   ? rect.x * pixelScale
                         : column == 1 ? rect.center().x * pixelScale - line.width * 0.5f
                                       : rect.xMax() * pixelScale - line.width;
        auto emit = [&](std::vector<render_detail::GlyphQuad>& out, Face& face, Glyph& g,
                        float penX, float dx, float dy, Color color) {
            Picture(face, g);
            if (g.page < 0)
                return;
            const SurfaceTexture& atlas = *face.pages[static_cast<std::size_t>(g.page)].texture;
            const float cellTop = baseline + static_cast<float>(face.ascent - face.outline);
            const float x = std::round(x0 + penX) + static_cast<float>(g.offsetX) + dx;
            const float y = std::round(cellTop) - static_cast<float>(g.cell.h) + dy;
            const float aw = static_cast<float>(atlas.width());
            const float ah = static_cast<float>(atlas.height());
            out.push_back({{x * inv, y * inv, static_cast<float>(g.cell.w) * inv,
                            static_cast<float>(g.cell.h) * inv},
                           {static_cast<float>(g.cell.x) / aw, static_cast<float>(g.cell.y) / ah,
                            static_cast<float>(g.cell.w) / aw, static_cast<float>(g.cell.h) / ah},
                           color,
                           &atlas});
        };
        for (const Placed& p : line.glyphs) {
            if (p.cp == U' ')
                continue;
            emit(mainQuads, *p.face, *p.glyph, p.x, 0, 0, p.color);
            const Color effect = style.effectColor.WithAlpha(style.effectColor.a * p.color.a);
            if (style.effect == TextEffect::Shadow) {
                emit(effectQuads, *p.face, *p.glyph, p.x, shadow, -shadow, effect);
            } else if (style.effect == TextEffect::Outline) {
                if (Face* of = GetFace(style.bold, p.size, outlinePx)) {
                    Glyph& og = GetGlyph(*of, p.cp);
                    emit(effectQuads, *of, og, p.x, 0, 0, effect);
                }
            }
        }
        top -= static_cast<float>(line.lineSkip) * style.lineSpacing;
    }
    result.quads = std::move(effectQuads);
    result.quads.insert(result.quads.end(), mainQuads.begin(), mainQuads.end());
    return result;
}

}  // namespace

namespace render_detail {

TextLayout LayoutText(std::string_view text, const TextStyle& style, Rect rect, float pixelScale,
                      float wrapWidth) {
    return Layout(text, style, rect, pixelScale, wrapWidth, true);
}

glm::vec2 MeasureLayout(std::string_view text, const TextStyle& style, float pixelScale,
                        float wrapWidth) {
    return Layout(text, style, Rect{0, 0, wrapWidth, 0}, pixelScale, wrapWidth, false).size;
}

}  // namespace render_detail
}  // namespace platform
