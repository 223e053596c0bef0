// The screen-space draw list: recorded during the frame, replayed over the world by the
// renderer, then cleared. A list that nobody drew (no render system) is dropped by the next
// draw a frame later, so it never grows.

#include <cmath>
#include <optional>
#include <variant>
#include <vector>

#include "platform/render/Device.h"
#include "platform/render/DrawListReplay.h"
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
    TextStyle s = style;
    s.wrap = false;
    return render_detail::MeasureLayout(text, s, 1.0f, maxWidth);
}

}  // namespace platform
