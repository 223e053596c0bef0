#pragma once
// Whether a straight line between two border points cuts a pool in two, and where its ends lie
// exactly. A cut is only sound when the open line runs through the water from one fence to the
// other: a line whose stretch between the two crossings lies outside the pool (a drag that
// leaves around a notch and comes back, a snapped start dragged away from the pool) would fold
// the ring over itself, and a line through a corner, along a fence or a hair away from one would
// leave a ring that pinches or a sliver with no width. Such lines make no cut.
//
// A ring is given by its corners in ring order: corner k is fence k's point1, and fence k runs
// from corner k to corner k + 1 (the last back to the first). The test is O(n) in the corners
// and allocates nothing.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/level/Fence.h"

namespace game {

/// The two ends of a cut in the pool plane (z = 0): p1 on the first fence, p2 on the second.
struct CutEnds {
    glm::vec3 p1{0.0f};
    glm::vec3 p2{0.0f};
};

class CutGeometry final {
  public:
    CutGeometry() = delete;

    /// An end closer than this to a corner of its fence is that corner, so that a line through a
    /// corner leaves no fence without length. Units.
    static constexpr float SNAP_DISTANCE = 0.01f;
    /// The cut is at least this long, and every corner and fence other than at its ends keeps at
    /// least this distance from it. Units.
    static constexpr float MIN_CLEARANCE = 0.005f;

    /// The cut from `p1` to `p2` across the ring of `corners`, each end moved to the nearest
    /// point of its fence (and onto the fence's corner within SNAP_DISTANCE). Nothing when the
    /// line does not cut the water in two: a fence index out of range or given twice, a ring of
    /// fewer than three corners, a line that crosses or touches the border between its ends,
    /// runs outside the pool or along a fence, or passes closer than MIN_CLEARANCE to a corner.
    static std::optional<CutEnds> Resolve(std::span<const glm::vec2> corners, std::size_t fence1,
                                          std::size_t fence2, glm::vec2 p1, glm::vec2 p2);

    /// The ring's corners as (x, y): the point1 of every fence in ring order.
    static std::vector<glm::vec2> Corners(const FenceList& ring);
    /// The true (shoelace) area of the ring's outline, without sign. Units squared.
    static float TrueArea(const FenceList& ring);
    /// The game's area measure of a ring: half the sum over its sides of
    /// |x_i * y_(i-1) - y_i * x_(i-1)|, taken about the world origin (LevelSegment::
    /// CalculateArea). The true area only when the origin sees every corner in turn; larger
    /// otherwise. Corners in the pool plane (z = 0). Units squared.
    static float AreaMeasure(std::span<const glm::vec2> corners);
    static float AreaMeasure(std::span<const glm::vec3> corners);
};

}  // namespace game
