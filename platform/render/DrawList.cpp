// The screen-space draw list: recorded during the frame, replayed over the world by the
// renderer, then cleared. A list that nobody drew (no render system) is dropped by the next
// draw a frame later, so it never grows.

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/render/Device.h"
#include "platform/render/DrawListReplay.h"
#include "platform/render/Fonts.h"
#include "platform/render/TextLayout.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

struct TrianglesCmd {
    const Texture* texture;
    std::vector<Vertex2D> vertices;
    std::vector<int> indices;
};
struct ImageCmd {
    std::optional<Sprite> sprite;
    Rect rect;
    Color color;
    Affine2D transform;
};
struct TextCmd {
    std::string text;
    TextStyle style;
    Rect rect;
    Affine2D transform;
};
struct PushClipCmd {
    Rect rect;
};
struct PopClipCmd {};
using Command = std::variant<TrianglesCmd, ImageCmd, TextCmd, PushClipCmd, PopClipCmd>;

struct ListState {
    std::vector<Command> commands;
    std::int64_t frame = -1;
};

ListState& List() {
    static ListState list;
    return list;
}

void Add(Command c) {
    ListState& l = List();
    // Drawn at the end of this frame, or of the next one for draws made between frames; older
    // commands were never drawn and go, as do those of an earlier engine (its clock restarted).
    if (l.frame < Time::frameCount() - 1 || l.frame > Time::frameCount())
        l.commands.clear();
    l.frame = Time::frameCount();
    l.commands.push_back(std::move(c));
}

bool IsAxisAligned(const Affine2D& m) {
    return std::abs(m[0][1]) < 1e-6f && std::abs(m[1][0]) < 1e-6f && m[0][0] > 0 && m[1][1] > 0;
}

Rect Apply(const Affine2D& m, Rect r) {
    const glm::vec2 a = glm::vec2(m * glm::vec3(r.x, r.y, 1.0f));
    const glm::vec2 b = glm::vec2(m * glm::vec3(r.xMax(), r.yMax(), 1.0f));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// One piece of a picture: `uv` of the texture into `rect` (before the transform).
void DrawPiece(render_detail::Batch& batch, const Texture* texture, Rect uv, Rect rect, Color color,
               const Affine2D& m, bool aligned) {
    if (rect.width <= 0 || rect.height <= 0)
        return;
    if (aligned) {
        batch.Sprite(texture, uv, Apply(m, rect), color);
        return;
    }
    const glm::vec2 corners[4] = {glm::vec2(m * glm::vec3(rect.x, rect.y, 1)),
                                  glm::vec2(m * glm::vec3(rect.xMax(), rect.y, 1)),
                                  glm::vec2(m * glm::vec3(rect.xMax(), rect.yMax(), 1)),
                                  glm::vec2(m * glm::vec3(rect.x, rect.yMax(), 1))};
    batch.Quad(texture, corners, uv, color);
}

void DrawImage(render_detail::Batch& batch, const ImageCmd& c) {
    const bool aligned = IsAxisAligned(c.transform);
    if (!c.sprite || !c.sprite->texture) {
        // A plain rectangle: a quad without texture (flat, and fast on every renderer).
        const glm::vec2 corners[4] = {
            glm::vec2(c.transform * glm::vec3(c.rect.x, c.rect.y, 1)),
            glm::vec2(c.transform * glm::vec3(c.rect.xMax(), c.rect.y, 1)),
            glm::vec2(c.transform * glm::vec3(c.rect.xMax(), c.rect.yMax(), 1)),
            glm::vec2(c.transform * glm::vec3(c.rect.x, c.rect.yMax(), 1))};
        batch.Quad(nullptr, corners, {}, c.color);
        return;
    }
    const Sprite& s = *c.sprite;
    const Texture* tex = s.texture.get();
    const glm::vec4 b = s.border;
    if (b == glm::vec4(0.0f)) {
        DrawPiece(batch, tex, s.uv, c.rect, c.color, c.transform, aligned);
        return;
    }
    // Nine-slice: borders keep their pixel size (shrunk together when the rectangle is
    // smaller than both borders), the middle stretches.
    const float tw = static_cast<float>(tex->width());
    const float th = static_cast<float>(tex->height());
    float l = b.x, bo = b.y, r = b.z, t = b.w;
    const float sx = (l + r) > c.rect.width ? c.rect.width / (l + r) : 1.0f;
    const float sy = (bo + t) > c.rect.height ? c.rect.height / (bo + t) : 1.0f;
    const float xs[4] = {c.rect.x, c.rect.x + l * sx, c.rect.xMax() - r * sx, c.rect.xMax()};
    const float ys[4] = {c.rect.y, c.rect.y + bo * sy, c.rect.yMax() - t * sy, c.rect.yMax()};
    // Texture coordinates run top-down; ys run bottom-up.
    const float us[4] = {s.uv.x, s.uv.x + l / tw, s.uv.xMax() - r / tw, s.uv.xMax()};
    const float vs[4] = {s.uv.yMax(), s.uv.yMax() - bo / th, s.uv.y + t / th, s.uv.y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const Rect piece{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            const Rect uv{us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]};
            DrawPiece(batch, tex, uv, piece, c.color, c.transform, aligned);
        }
}

// Measured sizes by everything a measurement depends on: the text, the font file, the size,
// boldness, line spacing and wrap width. Labels that fit their text to their rectangle measure
// it at several sizes on every frame they are drawn; the answers do not change while the text
// does not, and measuring again would open and rasterise a face per size tried.
struct MeasureKey {
    std::string text;
    std::string font;
    float size, lineSpacing, maxWidth;
    bool bold;
    bool operator==(const MeasureKey&) const = default;
};
struct MeasureKeyHash {
    std::size_t operator()(const MeasureKey& k) const {
        std::size_t h = std::hash<std::string>{}(k.text) ^ (std::hash<std::string>{}(k.font) << 1);
        for (float f : {k.size, k.lineSpacing, k.maxWidth}) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &f, sizeof bits);
            h = (h ^ bits) * 0x100000001B3ull;
        }
        return h ^ (k.bold ? 0x9E3779B9u : 0u);
    }
};
// Past this many answers the memo starts again (texts that change every frame, such as a
// counting score, would otherwise pile up).
constexpr std::size_t MEASURE_MEMO_MAX = 2048;

std::unordered_map<MeasureKey, glm::vec2, MeasureKeyHash>& MeasureMemo() {
    static auto* memo = new std::unordered_map<MeasureKey, glm::vec2, MeasureKeyHash>();
    return *memo;
}

float ScaleOf(const Affine2D& m) {
    return std::sqrt(std::abs(m[0][0] * m[1][1] - m[0][1] * m[1][0]));
}

}  // namespace

namespace render_detail {

void DrawText(Batch& batch, std::string_view text, const TextStyle& style, Rect rect,
              const Affine2D& m) {
    const float scale = ScaleOf(m);
    if (scale <= 1e-4f)
        return;
    const TextLayout layout = LayoutText(text, style, rect, scale);
    const bool aligned = IsAxisAligned(m);
    for (const GlyphQuad& q : layout.quads)
        DrawPiece(batch, q.atlas, q.uv, q.rect, q.color, m, aligned);
}

void ReplayDrawList(Batch& batch) {
    ListState& l = List();
    std::vector<Rect> clips;
    for (const Command& command : l.commands) {
        if (auto* t = std::get_if<TrianglesCmd>(&command)) {
            batch.Triangles(t->texture, t->vertices, t->indices);
        } else if (auto* i = std::get_if<ImageCmd>(&command)) {
            DrawImage(batch, *i);
        } else if (auto* x = std::get_if<TextCmd>(&command)) {
            DrawText(batch, x->text, x->style, x->rect, x->transform);
        } else if (auto* p = std::get_if<PushClipCmd>(&command)) {
            Rect r = p->rect;
            if (!clips.empty()) {
                const Rect& o = clips.back();
                const float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
                const float x1 = std::min(r.xMax(), o.xMax()), y1 = std::min(r.yMax(), o.yMax());
                r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
            }
            clips.push_back(r);
            batch.SetClip(r);
        } else if (std::holds_alternative<PopClipCmd>(command)) {
            if (!clips.empty())
                clips.pop_back();
            batch.SetClip(clips.empty() ? std::nullopt : std::optional<Rect>(clips.back()));
        }
    }
    if (!clips.empty())
        batch.SetClip(std::nullopt);
    batch.Flush();
    l.commands.clear();
}

std::size_t PendingDrawCommands() {
    ListState& l = List();
    return l.commands.size();
}

void DiscardDrawList() {
    List().commands.clear();
}

}  // namespace render_detail

void DrawList::Triangles(const Texture* texture, std::span<const Vertex2D> vertices,
                         std::span<const int> indices) {
    Add(TrianglesCmd{
        texture, {vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}});
}

void DrawList::Image(const Sprite* sprite, Rect rect, Color color, const Affine2D& transform) {
    Add(ImageCmd{sprite ? std::optional<Sprite>(*sprite) : std::nullopt, rect, color, transform});
}

void DrawList::Text(std::string_view text, const TextStyle& style, Rect rect,
                    const Affine2D& transform) {
    if (text.empty())
        return;
    Add(TextCmd{std::string(text), style, rect, transform});
}

void DrawList::PushClip(Rect rect) {
    Add(PushClipCmd{rect});
}

void DrawList::PopClip() {
    Add(PopClipCmd{});
}

glm::vec2 DrawList::MeasureText(std::string_view text, const TextStyle& style, float maxWidth) {
    MeasureKey key{std::string(text), Fonts::Path(style.bold),
                   style.size,        style.lineSpacing,
                   maxWidth,          style.bold};
    auto& memo = MeasureMemo();
    if (auto it = memo.find(key); it != memo.end())
        return it->second;
    TextStyle s = style;
    s.wrap = false;
    const glm::vec2 size = render_detail::MeasureLayout(text, s, 1.0f, maxWidth);
    if (memo.size() >= MEASURE_MEMO_MAX)
        memo.clear();
    memo.emplace(std::move(key), size);
    return size;
}

}  // namespace platform
