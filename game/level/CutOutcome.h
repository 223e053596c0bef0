#pragma once
// What one cut of the pool does, as a value: the two candidate rings, the side that stays, the
// area measures and the fish on each side. Computing it changes nothing, so the cut itself
// (LevelCreator::Connect), its tests and the player bot all ask the same question and get the
// same answer; the cut then applies the outcome to the scene.
//
// The rules, for a line from fence1 to fence2 of a ring (fence1 before fence2 in ring order):
// ring A holds the head of the ring (the corners up to fence1, the line, the corners after
// fence2); ring B the stretch between the two fences, closed by the line. Only the fish decide
// which side stays. Under the classic rules the side with fish stays; fish on both sides end the
// level and the side with the larger measure stays (B on equal measures); with no fish at all
// (a revive dropped them) the larger side stays and play goes on. Under the save-fish rules only
// a fish that is not a buoy counts: the side with such a fish stays; such fish on both sides, or
// on neither, end the level, and the side with the larger measure stays (A on equal measures).

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace game {

/// A fish as the cut sees it: where it is in the pool plane, and whether it is one to cut out.
struct CutFish {
    glm::vec2 position{0.0f};
    bool isBuoy = false;
};

struct CutOutcome {
    /// The cut of the ring of `corners` (corner k is fence k's point1) by a line from `point1`
    /// on fence `fence1` to `point2` on fence `fence2`, in either order, with the fish given.
    /// Nothing when the line does not cut the water in two (CutGeometry::Resolve). Pure: it
    /// reads only its arguments. O(n + fish * n).
    static std::optional<CutOutcome> Compute(std::span<const glm::vec2> corners, std::size_t fence1,
                                             glm::vec2 point1, std::size_t fence2, glm::vec2 point2,
                                             std::span<const CutFish> fish, bool saveFishRules);

    /// The two fences in ring order (fence1 < fence2) and the ends of the line on them, exact
    /// (snapped onto a corner within CutGeometry::SNAP_DISTANCE).
    std::size_t fence1 = 0;
    std::size_t fence2 = 0;
    glm::vec2 p1{0.0f};
    glm::vec2 p2{0.0f};
    /// The line was drawn from the later fence to the earlier one.
    bool drawnBackwards = false;
    /// Which pieces of the split fences have length: fence1 before and after p1, fence2 before
    /// and after p2. An end on a corner leaves no piece on that side.
    bool pieceBeforeP1 = false;
    bool pieceAfterP1 = false;
    bool pieceBeforeP2 = false;
    bool pieceAfterP2 = false;
    /// Corners of the two candidate rings in ring order, each as the fences of that ring would
    /// have them (ring A from the head of the old ring, ring B from p1).
    std::vector<glm::vec2> ringA;
    std::vector<glm::vec2> ringB;
    /// Area measures (CutGeometry::AreaMeasure) of the whole ring and of each candidate.
    float measureBefore = 0.0f;
    float measureA = 0.0f;
    float measureB = 0.0f;
    /// Indices of the given fish that lie inside ring A, and inside ring B (platform::Polygon::
    /// Contains; a fish on the line is in both), in the order given.
    std::vector<std::size_t> fishInA;
    std::vector<std::size_t> fishInB;
    /// The side that stays.
    bool keepA = false;
    /// The fish rules could not decide: fish that must stay are on both sides (or, under the
    /// save-fish rules, on neither), and the level ends (won on a bonus level, lost otherwise).
    bool endsLevel = false;

    const std::vector<glm::vec2>& keptRing() const { return keepA ? ringA : ringB; }
    const std::vector<glm::vec2>& removedRing() const { return keepA ? ringB : ringA; }
    float keptMeasure() const { return keepA ? measureA : measureB; }
    float removedMeasure() const { return keepA ? measureB : measureA; }
    const std::vector<std::size_t>& fishKept() const { return keepA ? fishInA : fishInB; }
    const std::vector<std::size_t>& fishRemoved() const { return keepA ? fishInB : fishInA; }
};

}  // namespace game
