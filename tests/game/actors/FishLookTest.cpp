// The fish as a player sees them: a frame of several fish over water, rendered offscreen and
// written to a PNG in the temporary folder (drainfall_fish.png) for a person to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/actors/Fish.h"
#include "game/flow/Main.h"
#include "game/scenes/FishTemplates.h"
#include "game/scenes/LevelTemplates.h"
#include "platform/base/Mathf.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "tests/support/CoreTestSupport.h"

namespace game {
namespace {

// The frame size affects the ink limits below, since InkAround counts pixels and a larger frame
// would draw each fish over more of them.
constexpr int WIDTH = 360;
constexpr int HEIGHT = 640;
// Used both to paint the water and to recognise it in InkAround, so the two stay in step.
const platform::Color WATER = platform::Color::Hex(0x2f9be0);

// Takes the place of Main here by raising its frame hook on each update.
class HookRaiser final : public platform::Behaviour {
  protected:
    void Update() override { Main::OnUpdate(); }
};

// Sets up an offscreen renderer, a camera looking at a sheet of water, and helpers that place fish
// and count the pixels they cover.
class FishLookTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Comes first and stops the setup on failure, because the screenshot and the pixel reads
        // need a working renderer.
        ASSERT_TRUE(platform::Renderer::InitOffscreen(WIDTH, HEIGHT));
        engine.System<platform::Renderer>();
        RegisterLevelTemplates();
        RegisterFishTemplates();
        platform::GameObject::Create("Hook")->AddComponent<HookRaiser>();
        auto* go = platform::GameObject::Create("Camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition({0, 0, -20});
        camera = go->AddComponent<platform::Camera>();
        camera->backgroundColor = platform::Color::Hex(0xf2dca6);
        Water({-5.2f, -9.6f}, {5.2f, 9.6f});
    }
    // Runs before the fixture's members are destroyed, so the engine still exists when the
    // renderer shuts down.
    void TearDown() override { platform::Renderer::Shutdown(); }

    void Water(glm::vec2 lo, glm::vec2 hi) {
        auto* go = platform::GameObject::Create("Water");
        auto mesh = std::make_shared<platform::Mesh>();
        // The corners run counter-clockwise from the lower left; the two triangles share the
        // diagonal from corner 0 to corner 2.
        mesh->vertices = {{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}};
        mesh->triangles = {0, 1, 2, 0, 2, 3};
        mesh->RecalculateBounds();
        go->AddComponent<platform::MeshFilter>()->mesh = mesh;
        auto* r = go->AddComponent<platform::MeshRenderer>();
        r->sharedMaterial = std::make_shared<platform::Material>();
        r->sharedMaterial->color = WATER;
        r->sortingOrder = 1;
    }

    Fish* Place(const std::string& name, glm::vec2 at, float degrees, bool swims) {
        auto* fish = platform::Instantiate(name)->GetComponent<Fish>();
        // Set before the fish has had a frame, so it starts out either swimming or resting.
        fish->shouldMove = swims;
        fish->transform()->SetPosition({at, Fish::DEPTH});
        fish->transform()->SetRotation(
            platform::Rotation::AngleAxis(degrees, glm::vec3{0.0f, 0.0f, 1.0f}));
        return fish;
    }

    /// Pixels around the world point that are neither water nor sand.
    int InkAround(glm::vec3 world, int half = 10) const {
        // Turns the world point into pixels and scans a square around it. With half at 10 that is
        // 20 x 20 = 400 pixels, so the limit of 80 used for the fish asks for a fifth of them.
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        int ink = 0;
        for (int y = int(s.y) - half; y < int(s.y) + half; ++y)
            for (int x = int(s.x) - half; x < int(s.x) + half; ++x) {
                const platform::Color c = platform::Renderer::ReadPixel(x, y);
                // Compares the summed channel differences with a small tolerance, so slight
                // rounding or blending does not count as ink.
                const auto near = [&](platform::Color k) {
                    return std::abs(c.r - k.r) + std::abs(c.g - k.g) + std::abs(c.b - k.b) < 0.1f;
                };
                ink += !near(WATER) && !near(camera->backgroundColor);
            }
        return ink;
    }

    // Declared before the engine, so it is constructed first and destroyed after the engine has
    // gone.
    core_test::CleanGameState clean;
    platform::Engine engine;
    platform::Camera* camera = nullptr;
};

TEST_F(FishLookTest, FishOverWater) {
    std::vector<Fish*> fish;
    for (int skin = 0; skin < FISH_SKIN_COUNT; ++skin) {
        // Three fish to a row, with rows 4 units apart going down. Skin 4 lands in column 1 of row
        // 1, at x = -3.4 + 3.4 = 0 and y = 0.4 - 4 = -3.6.
        const float x = -3.4f + 3.4f * static_cast<float>(skin % 3);
        const float y = 0.4f - 4.0f * static_cast<float>(skin / 3);
        fish.push_back(
            Place("Fish/Moving/" + std::to_string(skin), {x, y}, skin % 2 ? -20.0f : 15.0f, true));
    }
    fish.push_back(Place("Fish/Static", {-3.6f, 6.6f}, 0.0f, false));
    fish.push_back(Place("Fish/ToKeep", {3.4f, -8.6f}, 0.0f, true));
    fish.push_back(Place("Fish/ToGetOut", {-3.4f, -8.8f}, 0.0f, true));
    fish.push_back(Place("Fish/ToKeepStatic", {0.2f, -8.2f}, 0.0f, false));
    // Kept out of the fish list, so the ink check skips it; it is here to show the splash in the
    // picture.
    Fish* splashing = Place("Fish/Moving/3", {3.4f, 6.4f}, 30.0f, false);
    platform::Instantiate(platform::Resources::Load(FISH_PORTAL_TEMPLATE), {0.0f, 7.0f, -4.0f},
                          platform::Rotation::AngleAxis(-90.0f, {1.0f, 0.0f, 0.0f}));
    // Lets the swimmers move a little before the splash; the shorter run after it catches the
    // splash while it is under way.
    engine.RunSeconds(0.4f);
    splashing->Splash();
    engine.RunSeconds(0.25f);

    // The picture is written before the pixel checks, so a failed check still leaves a frame to
    // look at.
    const auto file = std::filesystem::temp_directory_path() / "drainfall_fish.png";
    ASSERT_TRUE(platform::Renderer::SaveScreenshot(file.string()));
    // Uses the fish's present position, since the swimmers have left the places they were given.
    for (Fish* f : fish)
        EXPECT_GT(InkAround(f->transform()->position()), 80) << f->gameObject()->name;
    // The fish head up: the body's middle is drawn, a spot well beside it is water.
    EXPECT_EQ(InkAround(glm::vec3{-5.0f, 9.4f, 0.0f}, 4), 0);
}

}  // namespace
}  // namespace game
