#pragma once
// One pool on screen: the ground under it, the water surface, the 2D outline that tells whether
// a point lies inside the pool, an overlay that flashes when the pool changes shape, and the
// draining area shown where a cut removed part of the pool. Every shape comes from a fence
// ring: the corners are the point1 of each fence, in ring order from the head of the list.
//
// The pool lies in the plane z = 0. The segment's object sits where its builder stands, so the
// ring's world points are also the meshes' local corners.

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/level/Fence.h"
#include "platform/scene/Component.h"

namespace platform {
class PolygonCollider2D;
class MeshFilter;
class MeshRenderer;
}  // namespace platform

namespace game {

class LevelSegment final : public platform::Behaviour {
  public:
    /// Corners closer than this (squared distance) count as the same point in UpdateGround.
    static constexpr float SAME_CORNER_SQR_DISTANCE = 1e-10f;
    /// Draws of GetRandomPointInsidePolygon before it gives up on a pool it cannot hit.
    static constexpr int MAX_RANDOM_POINT_DRAWS = 4096;
    /// Candidates of GetRandomPointInsidePolygonFromFence; the last is taken as it is.
    static constexpr int MAX_FENCE_DISTANCE_CANDIDATES = 100;
    /// Material float of the draining area, animated from 0.5 to 1 as it fades out.
    static constexpr const char* DISSOLVE_PROPERTY = "_DissolveValue";
    static constexpr float OVERLAY_FADE_SECONDS = 0.75f;
    static constexpr float DISSOLVE_SECONDS = 0.5f;

    // ---- set on the template ----
    /// The pool's outline for point-inside tests (platform::Polygon's edge rule); read directly
    /// by the ball release and the fish. The cut tests its candidate rings without it.
    platform::Ref<platform::PolygonCollider2D> groundCollider2D;
    platform::Ref<platform::MeshFilter> meshFilter;
    /// Holds the same mesh as meshFilter.
    platform::Ref<platform::MeshFilter> meshFilterWater;
    /// Overlay that flashes after each change of shape.
    platform::Ref<platform::MeshFilter> badArea;
    /// Its material colour's alpha is animated.
    platform::Ref<platform::MeshRenderer> badAreaRenderer;
    /// The part a cut removed.
    platform::Ref<platform::MeshFilter> dissolveArea;
    /// Its material float "_DissolveValue" is animated.
    platform::Ref<platform::MeshRenderer> dissolveAreaRenderer;

    // ---- work lists and bounds ----
    std::vector<glm::vec3> points;
    std::vector<glm::vec2> points2D;
    /// Corners of the collider's bounding box after the last UpdateGround.
    glm::vec3 minBound{0.0f};
    glm::vec3 maxBound{0.0f};

    /// Rebuilds ground, water, overlay and collider from the ring. Fences of no length give no
    /// corner; fewer than three distinct corners give an empty mesh. Draws three random values
    /// per corner (the corner colours). Flashes the overlay (alpha 0.5 to 0 in 0.75 s).
    void UpdateGround(const FenceList& linkedList);
    /// Replaces only the collider's outline with the ring's corners (fences of no length
    /// included); meshes and bounds stay.
    void UpdateGoundCollider(const FenceList& linkedList);
    /// Shows the ring's area as the draining area: texture coordinates (y, x) per corner, and
    /// "_DissolveValue" animated from 0.5 to 1 in 0.5 s.
    void SpawnWaterAt(const FenceList& linkedList);
    /// The area measure of the ring: half the sum over its sides of
    /// |x_i * y_(i-1) - y_i * x_(i-1)|, taken about the world origin. The true area only when
    /// the origin sees every corner in turn; larger otherwise. Units squared.
    float CalculateArea(const FenceList& linkedList);

    /// A point inside the collider, drawn uniformly in the bounds of the last UpdateGround
    /// (x, then y, then z). A pool the draws cannot hit (no area) gets a corner of its outline
    /// instead, with a warning line.
    glm::vec3 GetRandomPointInsidePolygon();
    /// A point inside the pool whose four neighbours at `distance` along both axes are inside
    /// too, with z = 0; after 100 candidates the last one is taken whatever its neighbours.
    glm::vec3 GetRandomPointInsidePolygonFromFence(float distance);

  private:
    /// Whether the collider holds the world point (x, y).
    bool Contains(glm::vec2 point) const;
    /// Draws points in the bounds until one is inside; false when the pool cannot be hit.
    bool TryRandomPointInside(glm::vec3& out) const;
    /// The first corner of the collider's outline, for pools that random draws cannot hit
    /// (logged).
    glm::vec3 FallbackPoint() const;
};

}  // namespace game
