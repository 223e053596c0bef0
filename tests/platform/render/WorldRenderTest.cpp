/*
 * Builds small scenes of meshes, sprites, labels and particles, renders them with Frame and checks
 * the result through pixels read back, ink counts and frame statistics. The fixture's camera also
 * converts between world and screen, so tests can work out which pixel to read from a world
 * position. Changes to the scene show only after the next Frame, which is why each change is
 * followed by one before reading. The quality level is shared beyond a single test, so the test
 * that changes it resets it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Sprites.h"
#include "platform/render/TextMesh.h"
#include "tests/support/RenderFixture.h"

namespace platform {
namespace {

// Opens a 180 by 320 view, whose centre is pixel (90, 160), with a camera ten units in front of
// the origin on the negative z side. A smaller z is therefore nearer to the camera.
class WorldRenderTest : public RenderFixture {
  protected:
    void SetUp() override {
        Open(180, 320);
        auto* go = GameObject::Create("Camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition({0, 0, -10});
        camera = go->AddComponent<Camera>();
        camera->backgroundColor = Color::Black();
    }
    // Takes exactly three corners, since the index list is fixed at 0, 1, 2. Each triangle gets
    // its own mesh and material, so recolouring one leaves the others alone. The returned pointer
    // does not own the renderer, which belongs to its object in the scene.
    MeshRenderer* Triangle(std::vector<glm::vec3> corners, Color color, float z = 0) {
        auto* go = GameObject::Create("Triangle");
        go->transform()->SetPosition({0, 0, z});
        auto mesh = std::make_shared<Mesh>();
        mesh->vertices = std::move(corners);
        mesh->triangles = {0, 1, 2};
        // Bounds are computed from the vertices, so this has to come after they are set.
        mesh->RecalculateBounds();
        go->AddComponent<MeshFilter>()->mesh = mesh;
        auto* r = go->AddComponent<MeshRenderer>();
        r->sharedMaterial = std::make_shared<Material>();
        r->sharedMaterial->color = color;
        return r;
    }
    Camera* camera = nullptr;
};

TEST_F(WorldRenderTest, TriangleAppearsWhereTheCameraProjectsIt) {
    // The centroid is ((1 + 3 + 2) / 3, (1 + 1 + 3) / 3) = (2, 1.67), well inside the shape, so
    // small rounding of the projected pixel does no harm.
    Triangle({{1, 1, 0}, {3, 1, 0}, {2, 3, 0}}, Color::Red());
    Frame();
    // The triangle's centroid, projected, is red; the mirrored spot is background.
    const glm::vec3 c = camera->WorldToScreenPoint({2, 1.67f, 0});
    EXPECT_GT(c.x, 90) << "right of centre";
    EXPECT_GT(c.y, 160) << "above centre: y is up on screen as in the world";
    EXPECT_TRUE(Near(Renderer::ReadPixel(int(c.x), int(c.y)), Color::Red()));
    EXPECT_TRUE(Near(Renderer::ReadPixel(180 - int(c.x), 320 - int(c.y)), Color::Black()));
}

TEST_F(WorldRenderTest, RayThroughTheCentreHitsThePlaneOnTheAxis) {
    camera->transform()->SetPosition({1.5f, -2, -20});
    const Ray ray = camera->ScreenPointToRay({90, 160, 0});
    float enter = 0;
    // The plane faces the camera at z = -5. A ray through the screen centre runs along the
    // camera's axis, so it must arrive with the camera's own x and y, 1.5 and -2.
    ASSERT_TRUE(Plane({0, 0, -1}, {0, 0, -5}).Raycast(ray, enter));
    const glm::vec3 hit = ray.GetPoint(enter);
    EXPECT_NEAR(hit.x, 1.5f, 1e-4f);
    EXPECT_NEAR(hit.y, -2.0f, 1e-4f);
    EXPECT_NEAR(hit.z, -5.0f, 1e-4f);
}

TEST_F(WorldRenderTest, WorldScreenAndViewportRoundTrip) {
    camera->fieldOfView = 50;
    camera->transform()->SetEulerAngles({10, 0, 15});
    for (const glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(3, -4, 2), glm::vec3(-2, 5, -3)}) {
        const glm::vec3 s = camera->WorldToScreenPoint(p);
        // The screen point keeps its depth in z. Without it the way back would give only a ray,
        // not the point that was projected.
        const glm::vec3 back = camera->ScreenToWorldPoint(s);
        EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f);
        const glm::vec3 v = camera->WorldToViewportPoint(p);
        // Viewport x runs from 0 to 1 across the view, so multiplying by the width of 180 must
        // give the screen x.
        EXPECT_NEAR(v.x * 180, s.x, 1e-3f);
        EXPECT_NEAR(glm::distance(camera->ViewportToWorldPoint(v), p), 0.0f, 1e-3f);
    }
    // A point straight ahead of the camera lies in the middle of the view, whatever the rotation
    // set above.
    EXPECT_NEAR(camera
                    ->WorldToViewportPoint(camera->transform()->position() +
                                           camera->transform()->forward() * 7.0f)
                    .x,
                0.5f, 1e-5f);
}

TEST_F(WorldRenderTest, FarthestDrawsFirstUnlessSortingOrderSaysOtherwise) {
    const std::vector<glm::vec3> big{{-5, -5, 0}, {5, -5, 0}, {0, 5, 0}};
    // The nearer triangle is made first on purpose: if creation order decided, green would cover
    // it. Red on top shows that depth decides.
    Triangle(big, Color::Red(), -1);         // nearer
    Triangle(big, Color::Hex(0x00ff00), 1);  // farther, made later
    Frame();
    EXPECT_TRUE(Near(Renderer::ReadPixel(90, 150), Color::Red()));
    Triangle(big, Color::Hex(0x0000ff), 2)->sortingOrder = 1;  // farthest but sorted on top
    Frame();
    EXPECT_TRUE(Near(Renderer::ReadPixel(90, 150), Color::Hex(0x0000ff)));
}

TEST_F(WorldRenderTest, AtEqualDepthTheLaterEnabledDrawsOnTop) {
    const std::vector<glm::vec3> big{{-5, -5, 0}, {5, -5, 0}, {0, 5, 0}};
    // All three share one depth and one shape, so only the order in which they were enabled can
    // decide the colour at the pixel read.
    MeshRenderer* red = Triangle(big, Color::Red());
    MeshRenderer* green = Triangle(big, Color::Hex(0x00ff00));
    MeshRenderer* blue = Triangle(big, Color::Hex(0x0000ff));
    Frame();
    EXPECT_TRUE(Near(Renderer::ReadPixel(90, 150), Color::Hex(0x0000ff)));
    red->gameObject()->SetActive(false);  // leaves from the front of the list
    Frame();
    EXPECT_TRUE(Near(Renderer::ReadPixel(90, 150), Color::Hex(0x0000ff)));
    green->SetEnabled(false);
    green->SetEnabled(true);  // enabled again: now the latest
    Frame();
    EXPECT_TRUE(Near(Renderer::ReadPixel(90, 150), Color::Hex(0x00ff00)));
    // Activating an object again counts as enabling its renderer, so red, first in the list at the
    // start, now comes after green and covers it.
    blue->gameObject()->SetActive(false);
    red->gameObject()->SetActive(true);
    Frame();
    EXPECT_TRUE(Near(Renderer::ReadPixel(90, 150), Color::Red()));
}

TEST_F(WorldRenderTest, ShaderHookTurnsANamedValueIntoAlpha) {
    auto r = Triangle({{-5, -5, 0}, {5, -5, 0}, {0, 5, 0}}, Color::White());
    auto shader = std::make_shared<Shader>();
    // Maps 0.5 to alpha 1, 0.75 to 0.5 and 1.0 to 0. White over the black background then reads
    // back as a red channel equal to that alpha, which is what the loop compares.
    shader->tint = [](const Material& m) {
        return m.color.WithAlpha(1.0f - 2.0f * (m.GetFloat("_DissolveValue") - 0.5f));
    };
    r->material().shader = shader;
    for (float value : {0.5f, 0.75f, 1.0f}) {
        r->material().SetFloat("_DissolveValue", value);
        Frame();
        EXPECT_NEAR(Renderer::ReadPixel(90, 150).r, 1.0f - 2.0f * (value - 0.5f), 0.02f);
    }
}

TEST_F(WorldRenderTest, HundredsOfRoundSpritesTakeFewCalls) {
    auto circle = Sprites::Circle(12);
    for (int i = 0; i < 300; ++i) {
        auto* go = GameObject::Create("Ball");
        // Lays out 20 columns 0.3 apart and 15 rows 0.5 apart, from (-3, -4) to (2.7, 3).
        go->transform()->SetPosition({float(i % 20) * 0.3f - 3, float(i / 20) * 0.5f - 4, 0});
        go->transform()->SetLocalScale(glm::vec3(3.0f));
        auto* s = go->AddComponent<SpriteRenderer>();
        s->sprite = circle;
        // Neighbours alternate in colour, so the low call count below also shows that a change of
        // colour does not start a new call.
        s->color = i % 2 ? Color::Hex(0xffcc00) : Color::Hex(0x33ccff);
    }
    Frame();
    const RenderStats stats = Renderer::LastFrameStats();
    EXPECT_EQ(stats.renderersDrawn, 300);
    EXPECT_LE(stats.geometryCalls, 2);
    // This is the centre of ball 0, whose even index gives it the blue colour.
    const glm::vec3 c = camera->WorldToScreenPoint({-3, -4, 0});
    EXPECT_TRUE(Near(Renderer::ReadPixel(int(c.x), int(c.y)), Color::Hex(0x33ccff), 0.05f));
}

TEST_F(WorldRenderTest, WorldLabelLeavesInk) {
    auto* go = GameObject::Create("Label");
    auto* t = go->AddComponent<TextMesh>();
    t->text = "x2";
    t->style.size = 60;
    // A box of 2 by 1 around the object's position at the origin spans (-1, -0.5) to (1, 0.5), the
    // corners projected below.
    t->size = {2, 1};
    Frame();
    const glm::vec3 lo = camera->WorldToScreenPoint({-1, -0.5f, 0});
    const glm::vec3 hi = camera->WorldToScreenPoint({1, 0.5f, 0});
    EXPECT_GT(InkIn(int(lo.x), int(lo.y), int(hi.x - lo.x), int(hi.y - lo.y), Color::Black()), 30);
    // Looks at the full-width strip under the box and leaves a margin of two pixels for soft edges
    // and rounding.
    EXPECT_EQ(InkIn(0, 0, 180, int(lo.y) - 2, Color::Black()), 0);
}

TEST_F(WorldRenderTest, ScreenshotIsAPngOfTheFrameAndRendersAreIdentical) {
    Triangle({{-3, -3, 0}, {3, -3, 0}, {0, 4, 0}}, Color::Hex(0x3fa9f5));
    auto* label = GameObject::Create("Label")->AddComponent<TextMesh>();
    label->text = "Drain";
    const auto dir = std::filesystem::temp_directory_path() / "drainfall_render_test";
    std::filesystem::create_directories(dir);
    std::string files[2];
    // Nothing in the scene changes between the two frames, so the files must agree byte for byte,
    // not just look alike.
    for (int i = 0; i < 2; ++i) {
        Frame();
        files[i] = (dir / ("frame" + std::to_string(i) + ".png")).string();
        ASSERT_TRUE(Renderer::SaveScreenshot(files[i]));
    }
    const SpritePtr png = Sprites::LoadFile(files[0]);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->texture->width(), 180);
    EXPECT_EQ(png->texture->height(), 320);
    auto bytes = [](const std::string& f) {
        std::ifstream in(f, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(bytes(files[0]), bytes(files[1]));
    std::filesystem::remove_all(dir);
}

TEST_F(WorldRenderTest, ParticlesStayWithinTheQualityBudget) {
    for (int level = 0; level < QualitySettings::count(); ++level) {
        QualitySettings::SetQualityLevel(level);
        std::vector<GameObject*> made;
        // The bursts alone ask for 4 * 400 = 1600 particles, and each system adds 2000 a second
        // with lifetimes of at least 2 seconds. Demand thus presses against the budget, which all
        // systems share.
        for (int i = 0; i < 4; ++i) {
            auto* go = GameObject::Create("Sparks");
            auto* p = go->AddComponent<ParticleSystem>();
            p->looping = true;
            p->rateOverTime = 2000;
            p->startLifetime = {2, 3};
            p->bursts = {{0, 400}};
            made.push_back(go);
        }
        for (int f = 0; f < 30; ++f) {
            Frame();
            ASSERT_LE(ParticleSystem::TotalLiveParticles(),
                      QualitySettings::current().particleBudget);
        }
        // Equality, not just an upper limit: the systems must fill the budget, so a cap that is
        // too strict fails as well.
        EXPECT_EQ(ParticleSystem::TotalLiveParticles(), QualitySettings::current().particleBudget);
        for (auto* go : made)
            Destroy(go);
        // Destroy takes effect at the end of a frame, so the count reaches zero only after this
        // one. It also lets the next level start empty.
        Frame();
        EXPECT_EQ(ParticleSystem::TotalLiveParticles(), 0);
    }
    QualitySettings::ResetForTests();
}

TEST_F(WorldRenderTest, BurstParticlesDieAndTheSystemStops) {
    auto* p = GameObject::Create("Splash")->AddComponent<ParticleSystem>();
    p->bursts = {{0, 20}};
    p->duration = 0.2f;
    p->startLifetime = 0.5f;
    p->gravityModifier = 1;
    Frame();
    EXPECT_EQ(p->particleCount(), 20);
    // Forty frames outlast both the 0.2 second duration and the 0.5 second lifetime. The system
    // must then have no particles left and report that it stopped by itself.
    for (int i = 0; i < 40; ++i)
        Frame();
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
}

}  // namespace
}  // namespace platform
