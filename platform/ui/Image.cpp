/*
 * Turns an image into at most one draw command per Populate call. The plain case passes sprite,
 * rectangle and transform on as they are; a partly filled picture, or one with an active mesh
 * effect, is built as triangles in local space, reshaped by the effects in turn and only then
 * moved to screen pixels. The static helpers depend on their arguments alone, so they need no
 * image object.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDraw.h"
#include "platform/ui/UiMeshEffect.h"

namespace platform {
namespace {

/// Where the ray from the centre of the unit square at `degrees` leaves it.
glm::vec2 SquareEdge(float degrees) {
    // Dividing by the larger component stretches the direction until it meets the nearest side. At
    // 45 degrees both components are about 0.707, so t is about 0.707 and the point is the corner
    // (1, 1). The larger component cannot be zero.
    float a = degrees * Mathf::DEG2RAD;
    glm::vec2 d{std::cos(a), std::sin(a)};
    float t = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
    return glm::vec2{0.5f} + d * t;
}

// Degrees as SquareEdge takes them: 0 points right and angles grow counterclockwise with y up.
float OriginAngle(Image::Origin origin) {
    switch (origin) {
        case Image::Origin::Right:
            return 0.0f;
        case Image::Origin::Top:
            return 90.0f;
        case Image::Origin::Left:
            return 180.0f;
        case Image::Origin::Bottom:
            break;
    }
    return 270.0f;
}

}  // namespace

void Image::SetFillAmount(float amount) {
    fillAmount_ = Mathf::Clamp01(amount);
}

Rect Image::FitAspect(Rect rect, float aspect) {
    // An empty rectangle or aspect is returned unchanged, which also keeps the divisions below
    // from meeting zero.
    if (aspect <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f)
        return rect;
    if (rect.width / rect.height > aspect) {
        // A 200 by 100 rectangle with aspect 1 gives w = 100 and moves x by 50, so the picture is
        // centred.
        float w = rect.height * aspect;
        return {rect.x + (rect.width - w) * 0.5f, rect.y, w, rect.height};
    }
    float h = rect.width / aspect;
    return {rect.x, rect.y + (rect.height - h) * 0.5f, rect.width, h};
}

std::vector<Vertex2D> Image::FillTriangles(Rect rect, Rect uv, FillMethod method, Origin origin,
                                           bool clockwise, float amount, Color color) {
    amount = Mathf::Clamp01(amount);
    std::vector<Vertex2D> out;
    if (amount <= 0.0f)
        return out;
    // Work in fractions of the rectangle, then map to positions and texture coordinates.
    auto vertex = [&](glm::vec2 f) {
        // Positions run up and texture coordinates run down, so f.y = 0, the bottom edge, takes
        // the largest v.
        return Vertex2D{{rect.x + f.x * rect.width, rect.y + f.y * rect.height},
                        color,
                        {uv.x + f.x * uv.width, uv.y + (1.0f - f.y) * uv.height}};
    };
    auto quad = [&](glm::vec2 lo, glm::vec2 hi) {
        Vertex2D a = vertex(lo), b = vertex({hi.x, lo.y}), c = vertex(hi), d = vertex({lo.x, hi.y});
        out.insert(out.end(), {a, b, c, a, c, d});
    };
    switch (method) {
        case FillMethod::Horizontal:
            if (origin == Origin::Right)
                quad({1.0f - amount, 0.0f}, {1.0f, 1.0f});
            else
                quad({0.0f, 0.0f}, {amount, 1.0f});
            return out;
        case FillMethod::Vertical:
            if (origin == Origin::Top)
                quad({0.0f, 1.0f - amount}, {1.0f, 1.0f});
            else
                quad({0.0f, 0.0f}, {1.0f, amount});
            return out;
        case FillMethod::Radial360:
            break;
    }
    // A fan about the centre through the square's corners that the sweep passes.
    const float start = OriginAngle(origin);
    const float sign = clockwise ? -1.0f : 1.0f;
    const float sweep = amount * 360.0f;
    // The first entry is an absolute angle, while the corners are appended as distances along the
    // sweep; that is why the sort and the conversion below both skip it. From Bottom (270),
    // clockwise, amount 0.5, the corners lie 45 and 135 along, giving angles 270, 225, 135, 90 and
    // three triangles.
    std::vector<float> angles{start};
    for (float corner = 45.0f; corner < 360.0f; corner += 90.0f) {
        // How far along the sweep this corner lies.
        float along = Mathf::Repeat((corner - start) * sign, 360.0f);
        // A corner exactly at either end is left out, as it would only add a triangle without
        // area.
        if (along > 0.0f && along < sweep)
            angles.push_back(along);
    }
    std::sort(angles.begin() + 1, angles.end());
    for (std::size_t i = 1; i < angles.size(); ++i)
        angles[i] = start + sign * angles[i];
    angles.push_back(start + sign * sweep);
    const Vertex2D centre = vertex({0.5f, 0.5f});
    for (std::size_t i = 0; i + 1 < angles.size(); ++i)
        out.insert(out.end(),
                   {centre, vertex(SquareEdge(angles[i])), vertex(SquareEdge(angles[i + 1]))});
    return out;
}

void Image::Populate(UiDrawList& out, const Affine2D& toScreen, float alpha) const {
    RectTransform* rt = rectTransform();
    if (!rt)
        return;
    Color c = EffectiveColor();
    c.a *= alpha;
    if (c.a <= 0.0f)
        return;
    Rect r = rt->rect();
    // Filled pictures are fitted too. The height test comes first because the aspect divides by
    // it.
    if (preserveAspect && sprite && sprite->pixelHeight() > 0.0f && type != Type::Sliced)
        r = FitAspect(r, sprite->pixelWidth() / sprite->pixelHeight());
    const bool filled = type == Type::Filled && fillAmount_ < 1.0f;
    // Looked for with one plain lookup first: nearly every image has no effect.
    std::vector<const UiMeshEffect*> effects;
    if (gameObject()->GetComponent<UiMeshEffect>())
        effects = UiMeshEffect::ActiveOn(*gameObject());
    if (filled || !effects.empty()) {
        UiDrawCommand cmd;
        cmd.kind = UiDrawCommand::Kind::Triangles;
        cmd.source = this;
        cmd.texture = sprite ? sprite->texture.get() : nullptr;
        Rect uv = sprite ? sprite->uv : Rect{0, 0, 1, 1};
        // Under an effect a sliced picture is stretched whole: the effect reshapes it anyway.
        cmd.vertices =
            filled ? FillTriangles(r, uv, fillMethod, fillOrigin, fillClockwise, fillAmount_, c)
                   : FillTriangles(r, uv, FillMethod::Horizontal, Origin::Left, true, 1.0f, c);
        // Effects see local coordinates and the fitted rectangle, each working on the result of
        // the one before. They may leave no vertices, hence the check after the loop.
        for (const UiMeshEffect* effect : effects)
            effect->ModifyMesh(cmd.vertices, r);
        if (cmd.vertices.empty())
            return;
        // The third component of 1 lets the translation in toScreen take effect.
        for (Vertex2D& v : cmd.vertices)
            v.position = glm::vec2(toScreen * glm::vec3(v.position, 1.0f));
        out.Add(std::move(cmd));
        return;
    }
    UiDrawCommand cmd;
    cmd.kind = UiDrawCommand::Kind::Image;
    cmd.source = this;
    if (sprite && type == Type::Simple && (sprite->border != glm::vec4(0.0f))) {
        // A simple image stretches even a nine-slice sprite.
        auto plain = std::make_shared<Sprite>(*sprite);
        // The border is cleared on a copy because other images may share the sprite.
        plain->border = glm::vec4(0.0f);
        cmd.sprite = std::move(plain);
    } else {
        cmd.sprite = sprite;
    }
    cmd.rect = r;
    cmd.color = c;
    cmd.transform = toScreen;
    out.Add(std::move(cmd));
}

}  // namespace platform
