#pragma once
// Triangulation of simple polygons (the pool's ground, the drained area).

#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace platform {

struct Triangulator final {
    /// Triangulates a simple polygon given by its corners in order, in either winding. Returns
    /// indices into `corners`, three per triangle, each triangle wound like the polygon; the
    /// triangles cover the polygon exactly. Repeated and collinear corners are allowed (they
    /// join no triangle); fewer than three distinct corners, zero area or non-finite
    /// coordinates give an empty result. Always terminates: a self-intersecting outline gets
    /// some triangulation of at most n - 2 triangles, never a hang.
    static std::vector<int> Triangulate(std::span<const glm::vec2> corners);
    /// The same, writing into `out` (cleared first) so that a caller can reuse its buffer.
    static void Triangulate(std::span<const glm::vec2> corners, std::vector<int>& out);
};

}  // namespace platform
