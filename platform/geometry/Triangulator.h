#pragma once
// Triangulation of simple polygons (the pool's ground, the drained area).

#include <cstddef>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace platform {

struct Triangulator final {
    /// Outlines with more corners than this give an empty result: clipping a self-crossing
    /// outline costs about the cube of its corners (a second for a few thousand), and no
    /// outline of the game comes near it.
    static constexpr std::size_t MAX_CORNERS = 1024;

    /// Triangulates a simple polygon given by its corners in order, in either winding. Returns
    /// indices into `corners`, three per triangle, each triangle wound like the polygon; the
    /// triangles cover the polygon exactly. Repeated and collinear corners are allowed (they
    /// join no triangle); fewer than three distinct corners, zero area or non-finite
    /// coordinates give an empty result, as do more than MAX_CORNERS corners. Always terminates: a
    /// self-intersecting outline gets some triangulation of at most n - 2 triangles, never a hang.
    static std::vector<int> Triangulate(std::span<const glm::vec2> corners);
    /// The same, writing into `out` (cleared first) so that a caller can reuse its buffer.
    static void Triangulate(std::span<const glm::vec2> corners, std::vector<int>& out);
};

}  // namespace platform
