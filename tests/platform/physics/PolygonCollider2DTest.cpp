/*
 * Checks concave polygon colliders in three ways: by the collider's own point test, by what the
 * physics world sees of them, and by the convex-looking pieces they are cut into. One notched
 * outline serves throughout, since an implementation that filled the notch would fail each of
 * these. Outlines are tried in both windings where the direction could change the answer. An
 * outline set to point tests only has no body, so it answers OverlapPoint itself while world
 * queries miss it.
 */
#include <algorithm>

#include "platform/geometry/Polygon.h"
#include "tests/support/PhysicsFixture.h"

namespace platform::testing {
namespace {

// A 10 x 6 pool with a notch 4 wide and 4 deep cut into its top edge, clockwise.
const std::vector<glm::vec2> NOTCHED = {{0, 0}, {0, 6}, {3, 6},  {3, 2},
                                        {7, 2}, {7, 6}, {10, 6}, {10, 0}};

TEST_F(PhysicsTest, PointInsideAConcaveOutline) {
    struct Case {
        glm::vec2 p;
        bool inside;
        const char* what;
    };
    // Points on an edge or corner count as inside. The notch's mouth does not, because no edge of
    // the outline joins (3, 6) to (7, 6).
    const std::vector<Case> cases = {
        {{1, 1}, true, "body"},
        {{1.5f, 5}, true, "left arm"},
        {{8.5f, 5}, true, "right arm"},
        {{5, 4}, false, "in the notch"},
        {{5, 1.9f}, true, "below the notch"},
        {{5, 2}, true, "notch floor (edge)"},
        {{3, 4}, true, "notch side (edge)"},
        {{0, 3}, true, "outer edge"},
        {{10, 6}, true, "corner"},
        {{7, 2}, true, "inner corner"},
        {{5, 6}, false, "across the notch's mouth"},
        {{-0.01f, 3}, false, "just outside"},
        {{11, 3}, false, "outside"},
    };
    auto* ground = Object({0.0f, 0.0f})->AddComponent<PolygonCollider2D>();
    for (bool reversed : {false, true}) {
        std::vector<glm::vec2> outline = NOTCHED;
        if (reversed)
            std::reverse(outline.begin(), outline.end());
        ground->SetPath(outline);
        for (const Case& c : cases)
            EXPECT_EQ(ground->OverlapPoint(c.p), c.inside) << c.what << (reversed ? " ccw" : "");
    }
    // The same outline placed by a transform: moved, turned a quarter and doubled.
    ground->transform()->SetPosition({100.0f, 0.0f, 0.0f});
    ground->transform()->SetEulerAngles({0.0f, 0.0f, 90.0f});
    ground->transform()->SetLocalScale({2.0f, 2.0f, 1.0f});
    for (const Case& c : cases) {
        // A quarter turn takes (x, y) to (-y, x), then come the doubling and the shift: (1.5, 5)
        // lands at (90, 3).
        const glm::vec2 world{100.0f - 2.0f * c.p.y, 2.0f * c.p.x};
        EXPECT_EQ(ground->OverlapPoint(world), c.inside) << c.what << " placed";
    }
}

TEST_F(PhysicsTest, APointTestOutlineNeedsNoBody) {
    const int bodies = world().BodyCount();
    auto* ground = Object({0.0f, 0.0f})->AddComponent<PolygonCollider2D>();
    ground->SetPointTestOnly(true);
    // Setting the path again and again must not bring a body into being either.
    for (int i = 0; i < 5; ++i)
        ground->SetPath(NOTCHED);
    Steps(1);
    EXPECT_EQ(world().BodyCount(), bodies);
    EXPECT_FALSE(ground->isInWorld());
    EXPECT_TRUE(ground->OverlapPoint({1, 1}));
    EXPECT_EQ(Physics2D::OverlapPoint({1, 1}), nullptr) << "queries do not see it";
    const Bounds b = ground->bounds();
    EXPECT_EQ(b.min(), (glm::vec3{0, 0, 0}));
    EXPECT_EQ(b.max(), (glm::vec3{10, 6, 0}));
    // Clearing the flag has to put the shape into the world without a new path or a step, as the
    // next query comes at once.
    ground->SetPointTestOnly(false);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 1}), ground);
    EXPECT_EQ(Physics2D::OverlapPoint({5, 4}), nullptr) << "the notch stays open";
}

TEST_F(PhysicsTest, ABallFallsIntoTheNotchOfASolidOutline) {
    Object({0.0f, 0.0f})->AddComponent<PolygonCollider2D>()->SetPath(NOTCHED);
    Rigidbody2D* ball = Ball({5.0f, 9.0f});
    Steps(150);
    // The notch floor is at y = 2, so a ball of radius 0.5 rests at 2.5; over a filled notch it
    // would stop at 6.5.
    EXPECT_NEAR(ball->transform()->position().y, 2.5f, 0.02f) << "on the notch floor";
    EXPECT_NEAR(ball->transform()->position().x, 5.0f, 0.01f);
}

TEST_F(PhysicsTest, ThePiecesOfAnOutlineAreCounterClockwiseAndCoverIt) {
    struct Case {
        const char* what;
        std::vector<glm::vec2> outline;
        float area;
    };
    // Areas are the bounding box less what is cut out: 60 - 4 x 4 = 44 for the notch, and 18 less
    // two gaps of 1 x 2 = 14 for the comb. Collinear corners enclose nothing, so their sum must be
    // 0.
    const std::vector<Case> cases = {
        {"notch", NOTCHED, 60.0f - 16.0f},
        {"comb",
         {{0, 0},
          {6, 0},
          {6, 3},
          {5, 3},
          {5, 1},
          {4, 1},
          {4, 3},
          {3, 3},
          {3, 1},
          {2, 1},
          {2, 3},
          {0, 3}},
         18.0f - 4.0f},
        {"repeated and collinear corners",
         {{0, 0}, {2, 0}, {2, 0}, {4, 0}, {4, 4}, {4, 4}, {0, 4}, {0, 2}, {0, 0}},
         16.0f},
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, 0.5f},
        {"degenerate", {{0, 0}, {1, 1}, {2, 2}}, 0.0f},
    };
    auto* collider = Object({0.0f, 0.0f})->AddComponent<PolygonCollider2D>();
    collider->SetPointTestOnly(true);
    std::vector<ShapePiece2D> pieces;
    for (const Case& c : cases)
        for (bool reversed : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.what << (reversed ? ", reversed" : ""));
            std::vector<glm::vec2> outline = c.outline;
            if (reversed)
                std::reverse(outline.begin(), outline.end());
            collider->SetPath(outline);
            // AppendPieces adds to the vector, so pieces left from the last outline would be
            // counted into this sum.
            pieces.clear();
            // The identity matrix keeps the pieces in the outline's own coordinates, where areas
            // and centroids compare directly.
            collider->AppendPieces(glm::mat4{1.0f}, pieces);
            float sum = 0.0f;
            for (const ShapePiece2D& piece : pieces) {
                const std::span<const glm::vec2> corners{piece.points.data(),
                                                         static_cast<std::size_t>(piece.count)};
                const float a = Polygon::SignedArea(corners);
                EXPECT_GT(a, 0.0f) << "counter-clockwise, not flat";
                sum += a;
                glm::vec2 centroid{0.0f};
                // A piece laid across the notch could have its mean corner outside the outline,
                // which a matching total area alone would not reveal.
                for (glm::vec2 p : corners)
                    centroid += p / static_cast<float>(piece.count);
                EXPECT_TRUE(Polygon::Contains(c.outline, centroid));
            }
            // Overlapping pieces would make the sum too large and gaps too small.
            EXPECT_NEAR(sum, c.area, 1e-4f);
        }
}

}  // namespace
}  // namespace platform::testing
