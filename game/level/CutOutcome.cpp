/*
 * Decides the result of one cut without touching the scene. Compute has the ends of the line
 * resolved, puts them in ring order, splits the corners into two closed rings, measures these and
 * sorts the fish between them, then picks the side that stays. The piece flags come before the
 * rings because they decide which points go in, and the rings before the fish, which are tested
 * against them.
 */
#include "game/level/CutOutcome.h"

#include <algorithm>
#include <utility>

#include <glm/geometric.hpp>

#include "game/level/CutGeometry.h"
#include "game/level/Fence.h"
#include "platform/geometry/Polygon.h"

namespace game {
namespace {

bool SamePoint(glm::vec2 a, glm::vec2 b) {
    return glm::distance(a, b) < Fence::SAME_POINT_DISTANCE;
}

}  // namespace

std::optional<CutOutcome> CutOutcome::Compute(std::span<const glm::vec2> corners,
                                              std::size_t fence1, glm::vec2 point1,
                                              std::size_t fence2, glm::vec2 point2,
                                              std::span<const CutFish> fish, bool saveFishRules) {
    // The ends are resolved in the order the line was drawn, then put in ring order, so that
    // the outcome does not depend on the direction of the drag.
    const std::optional<CutEnds> ends =
        CutGeometry::Resolve(corners, fence1, fence2, point1, point2);
    if (!ends)
        return std::nullopt;
    CutOutcome out;
    out.drawnBackwards = fence2 < fence1;
    out.fence1 = std::min(fence1, fence2);
    out.fence2 = std::max(fence1, fence2);
    // For a line drawn from fence 3 to fence 1, fence1 becomes 1, so the end resolved first now
    // belongs to fence2. Swapping the ends keeps p1 on fence1 and p2 on fence2.
    out.p1 = out.drawnBackwards ? glm::vec2{ends->p2} : glm::vec2{ends->p1};
    out.p2 = out.drawnBackwards ? glm::vec2{ends->p1} : glm::vec2{ends->p2};

    const std::size_t n = corners.size();
    const std::size_t f1 = out.fence1, f2 = out.fence2;
    const glm::vec2 end1 = corners[(f1 + 1) % n], end2 = corners[(f2 + 1) % n];
    out.pieceBeforeP1 = !SamePoint(corners[f1], out.p1);
    out.pieceAfterP1 = !SamePoint(out.p1, end1);
    out.pieceBeforeP2 = !SamePoint(corners[f2], out.p2);
    out.pieceAfterP2 = !SamePoint(out.p2, end2);

    // A square cut from the middle of fence 0 to the middle of fence 2 gives ring A as c0, p1, p2,
    // c3 and ring B as p1, c1, c2, p2. Where an end sits on a corner, the flags leave out one of
    // the two, so the point is not entered twice.
    std::vector<glm::vec2>& a = out.ringA;
    a.reserve(n + 2);
    a.insert(a.end(), corners.begin(), corners.begin() + static_cast<std::ptrdiff_t>(f1));
    if (out.pieceBeforeP1)
        a.push_back(corners[f1]);
    a.push_back(out.p1);
    if (out.pieceAfterP2)
        a.push_back(out.p2);
    a.insert(a.end(), corners.begin() + static_cast<std::ptrdiff_t>(f2 + 1), corners.end());

    std::vector<glm::vec2>& b = out.ringB;
    b.reserve(f2 - f1 + 2);
    if (out.pieceAfterP1)
        b.push_back(out.p1);
    b.insert(b.end(), corners.begin() + static_cast<std::ptrdiff_t>(f1 + 1),
             corners.begin() + static_cast<std::ptrdiff_t>(f2));
    if (out.pieceBeforeP2)
        b.push_back(corners[f2]);
    b.push_back(out.p2);

    out.measureBefore = CutGeometry::AreaMeasure(corners);
    out.measureA = CutGeometry::AreaMeasure(a);
    out.measureB = CutGeometry::AreaMeasure(b);

    // A fish on the line is in both rings, so a single one that counts sets both flags and ends
    // the level.
    bool mustStayA = false, mustStayB = false;
    for (std::size_t i = 0; i < fish.size(); ++i) {
        const bool counts = !saveFishRules || !fish[i].isBuoy;
        if (platform::Polygon::Contains(a, fish[i].position)) {
            out.fishInA.push_back(i);
            mustStayA = mustStayA || counts;
        }
        if (platform::Polygon::Contains(b, fish[i].position)) {
            out.fishInB.push_back(i);
            mustStayB = mustStayB || counts;
        }
    }
    if (mustStayA != mustStayB) {
        out.keepA = mustStayA;
    } else {
        // Under the save-fish rules a cut that leaves no fish to keep on either side ends the
        // level as surely as one that leaves them on both.
        out.endsLevel = mustStayA || saveFishRules;
        out.keepA = saveFishRules ? !(out.measureB > out.measureA) : out.measureA > out.measureB;
    }
    return out;
}

}  // namespace game
