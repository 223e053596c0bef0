// Ear clipping on a doubly linked ring of corners.
//
// Why ear clipping: our outlines have a few to a few hundred corners, are rebuilt once per cut
// and have no holes. Ear clipping needs no robust-predicate library and is easy to prove by
// area. A sweep-line or monotone split would pay off only for thousands of corners.
//
// Robustness:
// - Repeated corners are dropped before clipping; the output refers to the first of each run.
// - A corner whose triangle with its neighbours has zero area (a straight-through corner, the
//   tip of a zero-width spike, a corner on top of its neighbour) is removed without a triangle,
//   at the start and whenever clipping leaves one behind. Such corners change no area.
// - Only reflex (or flat) corners can lie inside a candidate ear of a simple polygon, so the ear
//   test looks at those alone. A corner at the same place as one of the ear's corners (an
//   outline that touches itself) blocks the ear only if one of its edges runs into it.
// - If a whole lap of the ring finds no ear, the test is relaxed: first corners on the ear's
//   edges stop blocking, then any convex corner is clipped, and at last a corner is dropped.
//   Every step removes a corner, so the loop ends after at most 4 laps per corner.
//
// Speed: the reflex corners sit in a uniform grid over the outline's bounds, so an ear test
// visits only the cells under the ear's bounding box. Clipping an ear only shrinks the angles of
// its neighbours, so corners leave the reflex set but rarely join it; the few that do (after a
// spike is removed or a corner dropped) go to a short list that every test scans.
//
// Orientation tests are done in double precision on float input, where the differences and
// products are exact; only the final subtraction rounds.

#include "platform/geometry/Triangulator.h"

#include <algorithm>
#include <cmath>

#include "platform/geometry/Polygon.h"

namespace platform {
namespace {

bool SamePlace(glm::vec2 a, glm::vec2 b) {
    double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y;
    return dx * dx + dy * dy < 1e-12;
}

class EarClipper {
  public:
    EarClipper(std::span<const glm::vec2> corners, std::vector<int>& out)
        : corners_(corners), out_(out) {}

    void Run() {
        BuildRing();
        const int m = static_cast<int>(ring_.size());
        if (m < 3)
            return;

        double twiceArea = 0.0;
        minX_ = maxX_ = P(0).x;
        minY_ = maxY_ = P(0).y;
        for (int k = 0; k < m; ++k) {
            twiceArea += Polygon::Cross(P(0), P(k), P((k + 1) % m));
            minX_ = std::min<double>(minX_, P(k).x);
            maxX_ = std::max<double>(maxX_, P(k).x);
            minY_ = std::min<double>(minY_, P(k).y);
            maxY_ = std::max<double>(maxY_, P(k).y);
        }
        const double diag2 = (maxX_ - minX_) * (maxX_ - minX_) + (maxY_ - minY_) * (maxY_ - minY_);
        if (!std::isfinite(twiceArea) || !std::isfinite(diag2))
            return;
        // An outline thinner than float noise has no area. A corner is flat only when its
        // triangle is far below that: slivers are harmless, lost area is not.
        if (std::fabs(twiceArea) <= diag2 * 1e-6)
            return;
        flatEps_ = diag2 * 1e-12;
        sign_ = twiceArea > 0 ? 1.0 : -1.0;

        prev_.resize(m);
        next_.resize(m);
        for (int k = 0; k < m; ++k) {
            prev_[k] = (k + m - 1) % m;
            next_[k] = (k + 1) % m;
        }
        removed_.assign(m, 0);
        tracked_.assign(m, 0);
        reflex_.resize(m);
        count_ = m;
        for (int k = 0; k < m; ++k)
            reflex_[k] = Turn(k) <= flatEps_;
        for (int k = 0; k < m; ++k)
            if (!removed_[k] && IsDegenerate(k))
                Remove(k);
        if (count_ < 3)
            return;
        BuildGrid();
        out_.reserve(static_cast<std::size_t>(3 * (count_ - 2)));
        Clip(First());
    }

  private:
    void BuildRing() {
        const int n = static_cast<int>(corners_.size());
        for (int i = 0; i < n; ++i)
            if (ring_.empty() || !SamePlace(corners_[i], corners_[ring_.back()]))
                ring_.push_back(i);
        while (ring_.size() > 1 && SamePlace(corners_[ring_.front()], corners_[ring_.back()]))
            ring_.pop_back();
    }

    void BuildGrid() {
        const int m = static_cast<int>(ring_.size());
        side_ = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(count_) / 2.0)));
        cellW_ = std::max((maxX_ - minX_) / side_, 1e-30);
        cellH_ = std::max((maxY_ - minY_) / side_, 1e-30);
        cellStart_.assign(static_cast<std::size_t>(side_ * side_ + 1), 0);
        for (int k = 0; k < m; ++k)
            if (!removed_[k] && reflex_[k])
                ++cellStart_[Cell(P(k)) + 1];
        for (std::size_t c = 1; c < cellStart_.size(); ++c)
            cellStart_[c] += cellStart_[c - 1];
        cellItems_.resize(static_cast<std::size_t>(cellStart_.back()));
        std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
        for (int k = 0; k < m; ++k)
            if (!removed_[k] && reflex_[k]) {
                cellItems_[fill[Cell(P(k))]++] = k;
                tracked_[k] = 1;
            }
    }

    int Column(double x) const {
        return std::clamp(static_cast<int>((x - minX_) / cellW_), 0, side_ - 1);
    }
    int Row(double y) const {
        return std::clamp(static_cast<int>((y - minY_) / cellH_), 0, side_ - 1);
    }
    int Cell(glm::vec2 p) const { return Row(p.y) * side_ + Column(p.x); }

    glm::vec2 P(int k) const { return corners_[ring_[k]]; }

    // Twice the area of the corner's triangle, positive when it turns with the polygon.
    double Turn(int k) const { return sign_ * Polygon::Cross(P(prev_[k]), P(k), P(next_[k])); }

    bool IsDegenerate(int k) const {
        return SamePlace(P(k), P(next_[k])) || std::fabs(Turn(k)) <= flatEps_;
    }

    int First() const {
        int k = 0;
        while (removed_[k])
            ++k;
        return k;
    }

    // Removes corner k, then every corner that this leaves flat or on top of its neighbour, so
    // that the ring never holds a zero-area corner while ears are looked for.
    void Remove(int k) {
        pending_.push_back(k);
        while (!pending_.empty() && count_ > 2) {
            const int v = pending_.back();
            pending_.pop_back();
            if (removed_[v] || (v != k && !IsDegenerate(v)))
                continue;
            const int p = prev_[v], n = next_[v];
            next_[p] = n;
            prev_[n] = p;
            removed_[v] = 1;
            --count_;
            for (int w : {p, n}) {
                if (IsDegenerate(w)) {
                    pending_.push_back(w);
                    continue;
                }
                reflex_[w] = Turn(w) <= flatEps_;
                if (reflex_[w] && !tracked_[w] && !cellStart_.empty()) {
                    tracked_[w] = 1;
                    extra_.push_back(w);
                }
            }
        }
        pending_.clear();
    }

    void Emit(int a, int b, int c) {
        out_.push_back(ring_[a]);
        out_.push_back(ring_[b]);
        out_.push_back(ring_[c]);
    }

    // Does an edge leaving corner v point into the triangle's angle at x (triangle x, y, z)?
    bool EntersCorner(int v, glm::vec2 x, glm::vec2 y, glm::vec2 z) const {
        if (!SamePlace(P(v), x))
            return false;
        for (int w : {prev_[v], next_[v]}) {
            const glm::vec2 d = x + (P(w) - P(v));
            if (sign_ * Polygon::Cross(x, y, d) > 0 && sign_ * Polygon::Cross(x, d, z) > 0)
                return true;
        }
        return false;
    }

    // Does reflex corner v keep the ear (p, k, n) from being clipped? Stage 0: corners inside
    // or on the ear block it; stage 1: only corners well inside.
    bool Blocks(int v, int p, int k, int n, int stage) const {
        if (removed_[v] || !reflex_[v] || v == p || v == k || v == n)
            return false;
        const glm::vec2 a = P(p), b = P(k), c = P(n), q = P(v);
        if (q.x < std::min({a.x, b.x, c.x}) || q.x > std::max({a.x, b.x, c.x}) ||
            q.y < std::min({a.y, b.y, c.y}) || q.y > std::max({a.y, b.y, c.y}))
            return false;
        if (SamePlace(q, a) || SamePlace(q, b) || SamePlace(q, c))
            return EntersCorner(v, a, b, c) || EntersCorner(v, b, c, a) || EntersCorner(v, c, a, b);
        const double s1 = sign_ * Polygon::Cross(a, b, q);
        const double s2 = sign_ * Polygon::Cross(b, c, q);
        const double s3 = sign_ * Polygon::Cross(c, a, q);
        if (stage == 0)
            return s1 >= 0 && s2 >= 0 && s3 >= 0;
        return s1 > flatEps_ && s2 > flatEps_ && s3 > flatEps_;
    }

    bool IsEar(int k, int stage) const {
        const int p = prev_[k], n = next_[k];
        const glm::vec2 a = P(p), b = P(k), c = P(n);
        const int c0 = Column(std::min({a.x, b.x, c.x})), c1 = Column(std::max({a.x, b.x, c.x}));
        const int r0 = Row(std::min({a.y, b.y, c.y})), r1 = Row(std::max({a.y, b.y, c.y}));
        for (int r = r0; r <= r1; ++r)
            for (int col = c0; col <= c1; ++col) {
                const int cell = r * side_ + col;
                for (int i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i)
                    if (Blocks(cellItems_[i], p, k, n, stage))
                        return false;
            }
        for (int v : extra_)
            if (Blocks(v, p, k, n, stage))
                return false;
        return true;
    }

    void Clip(int cur) {
        int stage = 0, stalls = 0;
        while (count_ > 3) {
            const int p = prev_[cur], n = next_[cur];
            bool clip = stage >= 3;  // nothing clippable is left: drop a corner to go on
            if (!clip && Turn(cur) > flatEps_ && (stage == 2 || IsEar(cur, stage))) {
                Emit(p, cur, n);
                clip = true;
            }
            if (clip) {
                Remove(cur);
                cur = !removed_[n] ? n : (!removed_[p] ? p : First());
                stage = 0;
                stalls = 0;
            } else {
                cur = n;
                if (++stalls >= count_) {
                    ++stage;
                    stalls = 0;
                }
            }
        }
        if (count_ == 3 && Turn(cur) > flatEps_)
            Emit(prev_[cur], cur, next_[cur]);
    }

    std::span<const glm::vec2> corners_;
    std::vector<int>& out_;
    std::vector<int> ring_;  // indices into corners_, repeats dropped
    std::vector<int> prev_, next_;
    std::vector<char> reflex_, removed_, tracked_;
    std::vector<int> pending_;
    std::vector<int> cellStart_, cellItems_, extra_;
    double minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0, cellW_ = 1, cellH_ = 1;
    double sign_ = 1.0;
    double flatEps_ = 0.0;
    int count_ = 0;
    int side_ = 1;
};

}  // namespace

std::vector<int> Triangulator::Triangulate(std::span<const glm::vec2> corners) {
    std::vector<int> out;
    Triangulate(corners, out);
    return out;
}

void Triangulator::Triangulate(std::span<const glm::vec2> corners, std::vector<int>& out) {
    out.clear();
    if (corners.size() > MAX_CORNERS)
        return;
    EarClipper(corners, out).Run();
}

}  // namespace platform
