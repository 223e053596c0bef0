/*
 * Turns a ring of fences into what one pool shows and tests. UpdateGround collects the corners,
 * triangulates them into one mesh shared by ground, water and overlay, and hands the same corners
 * to the collider. The collider answers Contains, and its box, kept in minBound and maxBound,
 * limits the random draws, so UpdateGround has to run before random points are asked for.
 * SpawnWaterAt builds a separate mesh for the drained part. points and points2D are scratch lists,
 * so what they hold depends on the last call.
 */
#include "game/level/LevelSegment.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/geometric.hpp>

#include "game/level/CutGeometry.h"
#include "platform/base/Color.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/geometry/Triangulator.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace game {
namespace {

/// A colour from hue, saturation and value, each in [0, 1].
platform::Color FromHsv(float h, float s, float v) {
    // Folding a hue of 1 back to 0 keeps the sector in 0 to 5, with 5 left to the default case.
    // For h = 0.5, s = 1, v = 1 the sector is 3 and f is 0, giving (0, 1, 1), cyan.
    const float scaled = (h >= 1.0f ? 0.0f : h) * 6.0f;
    const int sector = static_cast<int>(scaled);
    const float f = scaled - static_cast<float>(sector);
    const float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0:
            return {v, t, p, 1.0f};
        case 1:
            return {q, v, p, 1.0f};
        case 2:
            return {p, v, t, 1.0f};
        case 3:
            return {p, q, v, 1.0f};
        case 4:
            return {t, p, v, 1.0f};
        default:
            return {v, p, q, 1.0f};
    }
}

/// One random colour per corner: hue, saturation and value drawn in that order.
std::vector<platform::Color> RandomCornerColours(std::size_t count) {
    std::vector<platform::Color> colours;
    colours.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The draws go into named locals because C++ leaves the evaluation order of function
        // arguments open; written inside the call, the same seed could give other colours.
        const float h = platform::Random::Value();
        const float s = platform::Random::Value();
        const float v = platform::Random::Value();
        colours.push_back(FromHsv(h, s, v));
    }
    return colours;
}

}  // namespace

void LevelSegment::UpdateGround(const FenceList& linkedList) {
    points.clear();
    points2D.clear();
    for (const auto& fence : linkedList) {
        if (!fence)
            continue;
        const glm::vec3 d = fence->point1 - fence->point2;
        if (glm::dot(d, d) < SAME_CORNER_SQR_DISTANCE)
            continue;
        points.push_back(fence->point1);
        points2D.emplace_back(fence->point1.x, fence->point1.y);
    }

    auto mesh = std::make_shared<platform::Mesh>();
    mesh->name = "Ground";
    mesh->vertices = points;
    // Fewer than three distinct corners (or no area) triangulate to nothing: an empty mesh.
    mesh->triangles = platform::Triangulator::Triangulate(points2D);
    mesh->colors = RandomCornerColours(points.size());
    mesh->normals.assign(points.size(), glm::vec3{0.0f, 1.0f, 0.0f});
    // The corner positions serve as texture coordinates, so the texture keeps its scale in units
    // however large the pool is.
    mesh->uv = points2D;
    mesh->RecalculateBounds();

    if (meshFilter)
        meshFilter->mesh = mesh;
    if (meshFilterWater)
        meshFilterWater->mesh = mesh;

    if (groundCollider2D) {
        // The path goes in before the box is read, otherwise the random draws would use the extent
        // of the previous outline. Without a collider the old bounds stay.
        groundCollider2D->SetPath(points2D);
        const platform::Bounds box = groundCollider2D->bounds();
        minBound = box.min();
        maxBound = box.max();
    }

    if (badAreaRenderer) {
        platform::Material& overlay = badAreaRenderer->material();
        // A flash from an earlier change may still be running; it would keep writing the same
        // alpha, and its completion would switch the renderer off in the middle of this flash.
        platform::Tween::Kill(static_cast<const void*>(&overlay));
        overlay.color.a = 0.5f;
        // Off once faded, so that an invisible flash costs no drawing.
        badAreaRenderer->SetEnabled(true);
        platform::Tween::To([&overlay] { return overlay.color.a; },
                            [&overlay](float a) { overlay.color.a = a; }, 0.0f,
                            OVERLAY_FADE_SECONDS)
            .SetTarget(static_cast<const void*>(&overlay), badAreaRenderer.get())
            .OnComplete([renderer = badAreaRenderer] {
                if (renderer)
                    renderer->SetEnabled(false);
            });
    }
    if (badArea)
        badArea->mesh = mesh;
}

// Since the bounds stay as they were, later random draws reach only the part of the new outline
// that lies in the old box.
void LevelSegment::UpdateGoundCollider(const FenceList& linkedList) {
    points2D.clear();
    for (const auto& fence : linkedList)
        if (fence)
            points2D.emplace_back(fence->point1.x, fence->point1.y);
    if (groundCollider2D)
        groundCollider2D->SetPath(points2D);
}

void LevelSegment::SpawnWaterAt(const FenceList& linkedList) {
    points.clear();
    points2D.clear();
    for (const auto& fence : linkedList) {
        if (!fence)
            continue;
        points.push_back(fence->point1);
        points2D.emplace_back(fence->point1.x, fence->point1.y);
    }

    auto mesh = std::make_shared<platform::Mesh>();
    mesh->name = "Dissolve";
    mesh->vertices = points;
    mesh->triangles = platform::Triangulator::Triangulate(points2D);
    mesh->colors = RandomCornerColours(points.size());
    mesh->uv.reserve(points2D.size());
    for (glm::vec2 p : points2D)
        mesh->uv.emplace_back(p.y, p.x);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    if (dissolveArea)
        dissolveArea->mesh = mesh;

    if (dissolveAreaRenderer) {
        platform::Material& dissolve = dissolveAreaRenderer->material();
        platform::Tween::Kill(static_cast<const void*>(&dissolve));
        // Set before the tween starts, because its getter reads the current value and an earlier
        // run leaves it at up to 1.
        dissolve.SetFloat(DISSOLVE_PROPERTY, 0.5f);
        dissolveAreaRenderer->SetEnabled(true);
        platform::Tween::To([&dissolve] { return dissolve.GetFloat(DISSOLVE_PROPERTY); },
                            [&dissolve](float v) { dissolve.SetFloat(DISSOLVE_PROPERTY, v); }, 1.0f,
                            DISSOLVE_SECONDS)
            .SetTarget(static_cast<const void*>(&dissolve), dissolveAreaRenderer.get())
            .OnComplete([renderer = dissolveAreaRenderer] {
                if (renderer)
                    renderer->SetEnabled(false);
            });
    }
}

float LevelSegment::CalculateArea(const FenceList& linkedList) {
    points.clear();
    for (const auto& fence : linkedList)
        if (fence)
            points.push_back(fence->point1);
    return CutGeometry::AreaMeasure(points);
}

bool LevelSegment::Contains(glm::vec2 point) const {
    return groundCollider2D && groundCollider2D->OverlapPoint(point);
}

bool LevelSegment::TryRandomPointInside(glm::vec3& out) const {
    // A pool with no width or no height cannot be hit by a draw; any other pool is hit
    // long before the bound unless its outline has no area.
    if (!(maxBound.x > minBound.x) || !(maxBound.y > minBound.y))
        return false;
    // Rejection sampling: points are drawn in the box and kept only if the outline holds them. A
    // pool filling half its box misses ten times in a row about once in 1024.
    for (int draw = 0; draw < MAX_RANDOM_POINT_DRAWS; ++draw) {
        const float x = platform::Random::Range(minBound.x, maxBound.x);
        const float y = platform::Random::Range(minBound.y, maxBound.y);
        const float z = platform::Random::Range(minBound.z, maxBound.z);
        if (Contains({x, y})) {
            out = {x, y, z};
            return true;
        }
    }
    return false;
}

glm::vec3 LevelSegment::FallbackPoint() const {
    glm::vec3 point = minBound;
    if (groundCollider2D && !groundCollider2D->points().empty()) {
        // The outline is stored in the collider's local space, so the corner needs the offset and
        // then the transform to become a world point.
        const glm::vec2 corner = groundCollider2D->points().front() + groundCollider2D->offset();
        const glm::vec3 world =
            groundCollider2D->transform()->TransformPoint({corner.x, corner.y, 0.0f});
        point = {world.x, world.y, minBound.z};
    }
    platform::Log::WarningF(
        "LevelSegment '{}': no random point found inside the pool; using ({}, {}) of its outline",
        name(), point.x, point.y);
    return point;
}

glm::vec3 LevelSegment::GetRandomPointInsidePolygon() {
    glm::vec3 p;
    return TryRandomPointInside(p) ? p : FallbackPoint();
}

glm::vec3 LevelSegment::GetRandomPointInsidePolygonFromFence(float distance) {
    glm::vec3 p{0.0f};
    for (int candidate = 0; candidate < MAX_FENCE_DISTANCE_CANDIDATES; ++candidate) {
        // A pool that defeated one full round of draws would most likely defeat the next, so the
        // search ends here instead of repeating 4096 draws per candidate.
        if (!TryRandomPointInside(p)) {
            p = FallbackPoint();
            break;
        }
        const glm::vec2 c{p.x, p.y};
        // Only these four points are tested, so a slanted edge may be nearer: with distance 1, an
        // edge at 45 degrees just beyond two of them is about 0.71 away.
        if (Contains(c + glm::vec2{0.0f, distance}) && Contains(c + glm::vec2{0.0f, -distance}) &&
            Contains(c + glm::vec2{-distance, 0.0f}) && Contains(c + glm::vec2{distance, 0.0f}))
            break;
    }
    return {p.x, p.y, 0.0f};
}

}  // namespace game
