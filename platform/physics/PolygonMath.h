#pragma once
// Plane polygon helpers for the colliders: point-inside tests that hold for concave outlines,
// and an ear-clipping triangulator that turns a simple outline into triangles physics can use.

#include <array>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace platform::polygon {

/// Twice the signed area: positive for counter-clockwise outlines.
float SignedArea2(std::span<const glm::vec2> points);

/// True when `p` lies inside the closed outline or on one of its edges (within `edgeTolerance`
/// units). Works for any simple outline, concave included, in either winding.
bool Contains(std::span<const glm::vec2> points, glm::vec2 p, float edgeTolerance = 1e-5f);

/// True when the outline is convex (collinear corners allowed) in either winding.
bool IsConvex(std::span<const glm::vec2> points);

/// Cuts a simple outline (either winding) into counter-clockwise triangles. Repeated and
/// collinear corners are dropped first. A self-intersecting outline still yields triangles that
/// cover it roughly; the result is empty for fewer than three distinct corners. `out` is
/// cleared first.
void Triangulate(std::span<const glm::vec2> points, std::vector<std::array<glm::vec2, 3>>& out);

}  // namespace platform::polygon
