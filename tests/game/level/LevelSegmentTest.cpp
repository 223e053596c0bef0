/*
 * Checks the ground of one pool: how LevelSegment turns a closed ring of fences into a mesh, a
 * collider, bounds and a draining overlay, and how it draws random points inside the pool. Ring
 * builds the fences, a call such as UpdateGround or SpawnWaterAt takes them, and the test then
 * reads the segment's public fields. Fades are driven by running the engine for a stated time. The
 * last test measures triangles through MeshExtensions alone, with no segment.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/level/Fence.h"
#include "game/level/LevelSegment.h"
#include "game/level/MeshExtensions.h"
#include "game/scenes/LevelTemplates.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace game {
namespace {

class LevelSegmentTest : public ::testing::Test {
  protected:
    // The templates must be registered before one is instantiated, and the engine member already
    // exists by then because members are built before SetUp runs. The fixed seed makes the random
    // points the same on each run.
    void SetUp() override {
        RegisterLevelTemplates();
        platform::Random::InitState(1912);
        segment = platform::Instantiate(LEVEL_SEGMENT_TEMPLATE)->GetComponent<LevelSegment>();
    }

    /// A ring through the corners, fence k from corner k to corner k + 1 (poles left out).
    FenceList Ring(const std::vector<glm::vec2>& corners) {
        FenceList ring;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            // The modulo closes the ring: with four corners, fence 3 runs from corner 3 back to
            // corner 0. A single corner gives one fence from that corner to itself.
            const glm::vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
            auto* fence =
                platform::GameObject::Create("Fence", segment->transform())->AddComponent<Fence>();
            fence->SetPoints({a, 0.0f}, {b, 0.0f});
            ring.emplace_back(fence);
        }
        return ring;
    }

    platform::Engine engine;
    LevelSegment* segment = nullptr;
};

TEST_F(LevelSegmentTest, AreaMeasureAgainstTrueArea) {
    struct Case {
        std::vector<glm::vec2> corners;
        float measure, meshArea;
    };
    const Case cases[] = {
        {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, 4.0f, 4.0f},
        // Away from the origin the measure counts the triangles each side makes with it.
        {{{1, 1}, {3, 1}, {3, 3}, {1, 3}}, 8.0f, 4.0f},
        {{{8, -12}, {8, 12}, {-8, 12}, {-8, -12}}, 384.0f, 384.0f},
    };
    for (const Case& c : cases) {
        const FenceList ring = Ring(c.corners);
        // GetArea reads the mesh, so the ground has to be rebuilt for each ring first;
        // CalculateArea is given the fences themselves.
        segment->UpdateGround(ring);
        EXPECT_NEAR(segment->CalculateArea(ring), c.measure, 1e-4f);
        EXPECT_NEAR(MeshExtensions::GetArea(segment->meshFilter.get()), c.meshArea, 1e-4f);
    }
}

TEST_F(LevelSegmentTest, GroundWaterOverlayAndColliderShareTheOutline) {
    const FenceList ring = Ring({{-4, -6}, {4, -6}, {4, 6}, {-4, 6}});
    segment->UpdateGround(ring);
    ASSERT_TRUE(segment->meshFilter->mesh);
    // These comparisons are between mesh pointers: the ground, water and overlay filters hold one
    // mesh, so a change to it shows in all three.
    EXPECT_EQ(segment->meshFilter->mesh, segment->meshFilterWater->mesh);
    EXPECT_EQ(segment->meshFilter->mesh, segment->badArea->mesh);
    const platform::Mesh& mesh = *segment->meshFilter->mesh;
    EXPECT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.triangles.size(), 6u);
    EXPECT_EQ(mesh.uv[1], glm::vec2(4, -6));
    EXPECT_EQ(mesh.normals[2], glm::vec3(0, 1, 0));
    EXPECT_EQ(segment->groundCollider2D->points().size(), 4u);
    EXPECT_EQ(segment->minBound, glm::vec3(-4, -6, 0));
    EXPECT_EQ(segment->maxBound, glm::vec3(4, 6, 0));
    EXPECT_TRUE(segment->groundCollider2D->OverlapPoint({3.9f, 5.9f}));
    EXPECT_FALSE(segment->groundCollider2D->OverlapPoint({4.1f, 0}));
    // The overlay flashes at half alpha and has faded after three quarters of a second.
    EXPECT_FLOAT_EQ(segment->badAreaRenderer->material().color.a, 0.5f);
    engine.RunSeconds(0.8f);
    EXPECT_FLOAT_EQ(segment->badAreaRenderer->material().color.a, 0.0f);
}

TEST_F(LevelSegmentTest, ZeroLengthFenceIsLeftOutOfGroundOnly) {
    // (4, -6) appears twice: the fence from it to itself has no length.
    const FenceList ring = Ring({{-4, -6}, {4, -6}, {4, -6}, {4, 6}, {-4, 6}});
    // UpdateGround drops the repeated corner from the mesh, the collider and points alike, while
    // the collider-only and draining calls further down keep all five.
    segment->UpdateGround(ring);
    EXPECT_EQ(segment->meshFilter->mesh->vertices.size(), 4u);
    EXPECT_EQ(segment->groundCollider2D->points().size(), 4u);
    EXPECT_EQ(segment->points.size(), 4u);

    segment->UpdateGoundCollider(ring);
    EXPECT_EQ(segment->groundCollider2D->points().size(), 5u);
    segment->SpawnWaterAt(ring);
    EXPECT_EQ(segment->dissolveArea->mesh->vertices.size(), 5u);
    // A fence without length makes a flat triangle with the origin and adds nothing, so 8 by 12
    // still measures 96.
    EXPECT_NEAR(segment->CalculateArea(ring), 96.0f, 1e-4f);
    // This list held four entries after UpdateGround and has been refilled by a later call, so it
    // can't be taken as the outline of the visible ground.
    EXPECT_EQ(segment->points.size(), 5u);
}

TEST_F(LevelSegmentTest, ColliderOnlyChangeKeepsMeshesAndBounds) {
    segment->UpdateGround(Ring({{-4, -6}, {4, -6}, {4, 6}, {-4, 6}}));
    const platform::MeshPtr mesh = segment->meshFilter->mesh;
    // The new triangle leaves out (-3, -5), which the old rectangle covered, while the mesh and
    // bounds still describe the rectangle.
    segment->UpdateGoundCollider(Ring({{0, 0}, {2, 0}, {2, 2}}));
    EXPECT_EQ(segment->meshFilter->mesh, mesh);
    EXPECT_EQ(segment->maxBound, glm::vec3(4, 6, 0));
    EXPECT_FALSE(segment->groundCollider2D->OverlapPoint({-3, -5}));
    EXPECT_TRUE(segment->groundCollider2D->OverlapPoint({1.5f, 0.5f}));
}

TEST_F(LevelSegmentTest, DrainingAreaSwapsTextureCoordinatesAndDissolves) {
    segment->SpawnWaterAt(Ring({{5, -2}, {9, -2}, {9, 4}}));
    const platform::Mesh& mesh = *segment->dissolveArea->mesh;
    // Here u and v are swapped against the ground mesh: the corner (5, -2) gets the coordinates
    // (-2, 5).
    EXPECT_EQ(mesh.uv[0], glm::vec2(-2, 5));
    EXPECT_EQ(mesh.uv[2], glm::vec2(4, 9));
    EXPECT_EQ(mesh.triangles.size(), 3u);
    platform::Material& material = segment->dissolveAreaRenderer->material();
    EXPECT_FLOAT_EQ(material.GetFloat(LevelSegment::DISSOLVE_PROPERTY), 0.5f);
    engine.RunSeconds(0.25f);
    const float halfway = material.GetFloat(LevelSegment::DISSOLVE_PROPERTY);
    EXPECT_GT(halfway, 0.5f);
    EXPECT_LT(halfway, 1.0f);
    engine.RunSeconds(0.35f);
    EXPECT_FLOAT_EQ(material.GetFloat(LevelSegment::DISSOLVE_PROPERTY), 1.0f);
}

TEST_F(LevelSegmentTest, FewerThanThreeCornersGiveAnEmptyGround) {
    // The third ring has four fences, but two of them have no length, which leaves two corners.
    const std::vector<std::vector<glm::vec2>> rings = {
        {{2, 2}},
        {{0, 0}, {5, 0}},
        {{0, 0}, {5, 0}, {5, 0}, {0, 0}},
    };
    for (const auto& corners : rings) {
        segment->UpdateGround(Ring(corners));
        ASSERT_TRUE(segment->meshFilter->mesh);
        EXPECT_TRUE(segment->meshFilter->mesh->triangles.empty());
        EXPECT_EQ(MeshExtensions::GetArea(segment->meshFilter.get()), 0.0f);
    }
}

TEST_F(LevelSegmentTest, RandomPointsStayInsideAConcavePool) {
    // An L: the bounding box's top-right quarter is outside.
    segment->UpdateGround(Ring({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}));
    for (int i = 0; i < 200; ++i) {
        const glm::vec3 p = segment->GetRandomPointInsidePolygon();
        ASSERT_TRUE(segment->groundCollider2D->OverlapPoint({p.x, p.y})) << p.x << ", " << p.y;
        const glm::vec3 q = segment->GetRandomPointInsidePolygonFromFence(0.75f);
        ASSERT_EQ(q.z, 0.0f);
        // Tries the points 0.75 away in the four axis directions, which would fall outside if q
        // lay too close to a fence on that side.
        for (glm::vec2 d : {glm::vec2{0, 0.75f}, {0, -0.75f}, {-0.75f, 0}, {0.75f, 0}})
            ASSERT_TRUE(segment->groundCollider2D->OverlapPoint(glm::vec2{q.x, q.y} + d));
    }
}

TEST_F(LevelSegmentTest, HugeFenceDistanceTakesTheLastCandidateInside) {
    segment->UpdateGround(Ring({{-4, -6}, {4, -6}, {4, 6}, {-4, 6}}));
    // Every candidate fails; the hundredth is returned. Replaying the draws finds it.
    const platform::RandomState before = platform::Random::GetState();
    const glm::vec3 p = segment->GetRandomPointInsidePolygonFromFence(1000.0f);
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_TRUE(segment->groundCollider2D->OverlapPoint({p.x, p.y}));
    // Rewinding the generator makes the loop below draw the same candidates. This holds as long as
    // the fence variant uses the same draws for a candidate as GetRandomPointInsidePolygon, with
    // no extra ones between.
    platform::Random::SetState(before);
    glm::vec3 last{0.0f};
    for (int i = 0; i < LevelSegment::MAX_FENCE_DISTANCE_CANDIDATES; ++i)
        last = segment->GetRandomPointInsidePolygon();
    EXPECT_EQ(p.x, last.x);
    EXPECT_EQ(p.y, last.y);
}

TEST_F(LevelSegmentTest, PoolWithNoAreaGivesACornerInsteadOfHanging) {
    platform::Log::SetStderrEnabled(false);
    std::vector<std::string> warnings;
    // The listener writes to a local vector by reference, so it has to be removed before the test
    // returns. Stderr logging is off meanwhile to keep the expected warnings out of the output,
    // and is switched on again at the end.
    const auto handle = platform::Log::AddListener([&](const platform::LogEntry& e) {
        if (e.level == platform::LogLevel::Warning)
            warnings.push_back(e.message);
    });
    const std::vector<std::vector<glm::vec2>> rings = {
        {{0, 0}, {6, 0}, {3, 0}},  // flat: no height at all
        {{0, 0}, {3, 3}, {6, 6}},  // a diagonal line: the draws can never land on it
    };
    for (const auto& corners : rings) {
        warnings.clear();
        segment->UpdateGround(Ring(corners));
        const glm::vec3 p = segment->GetRandomPointInsidePolygon();
        EXPECT_EQ(glm::vec2(p.x, p.y), corners.front());
        const glm::vec3 q = segment->GetRandomPointInsidePolygonFromFence(0.75f);
        EXPECT_EQ(glm::vec3(q), glm::vec3(corners.front(), 0.0f));
        // Two warnings for the two draws together: the fence variant doesn't log once per
        // candidate.
        EXPECT_EQ(warnings.size(), 2u);
    }
    platform::Log::RemoveListener(handle);
    platform::Log::SetStderrEnabled(true);
}

TEST(MeshExtensionsTest, TriangleSizes) {
    const std::vector<glm::vec3> verts = {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}, {0, 0, 2}};
    struct Case {
        std::vector<int> tris;
        std::vector<float> sizes;
    };
    // With legs of 4 and 3 the first triangle measures 6, and with 4 and 2 the second measures 4.
    // Fewer than three indices give an empty list, but a flat triangle or one with a bad index
    // keeps its place with size 0.
    const Case cases[] = {
        {{}, {}},
        {{0, 1}, {}},
        {{0, 1, 2}, {6.0f}},
        {{0, 1, 2, 0, 1, 3, 2}, {6.0f, 4.0f}},  // the trailing index is no triangle
        {{0, 0, 1}, {0.0f}},
        {{0, 1, 9}, {0.0f}},  // an index past the corners counts for nothing
    };
    for (const Case& c : cases) {
        const std::vector<float> sizes = MeshExtensions::GetTriSizes(c.tris, verts);
        ASSERT_EQ(sizes.size(), c.sizes.size());
        for (std::size_t k = 0; k < sizes.size(); ++k)
            EXPECT_NEAR(sizes[k], c.sizes[k], 1e-5f);
    }
    EXPECT_EQ(MeshExtensions::GetArea(nullptr), 0.0f);
}

}  // namespace
}  // namespace game
