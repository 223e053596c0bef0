// The pool's collectibles and decorations on the real templates: a diamond that the falling
// balls of a cut pick up once, a seed that hides at its first touch, the drained water's balls.

#include <gtest/gtest.h>

#include "game/actors/Diamond.h"
#include "game/actors/PlantSeed.h"
#include "game/actors/WaterSpawner.h"
#include "game/scenes/DecorationTemplates.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/BallFixture.h"

namespace {

// Adds the decoration templates to the ball fixture, along with helpers that place an object and
// drop a released ball on it.
class DecorationTest : public ball_test::BallFixture {
  protected:
    DecorationTest() { game::RegisterDecorationTemplates(); }

    platform::GameObject* Place(const char* name, glm::vec3 at) {
        // The position is set before the zero-length step, so the object's first frame already
        // finds it in place.
        platform::GameObject* go = platform::Instantiate(platform::Resources::Load(name));
        go->transform()->SetPosition(at);
        engine.Step(0.0f);
        return go;
    }
    /// A released ball falling from a little above `at`.
    void DropOver(glm::vec3 at) { Drop(1)->transform()->SetPosition(at + glm::vec3{0, 2, 0}); }
};

TEST_F(DecorationTest, FallingBallsPickADiamondUpOnceAndItGoesTwoSecondsLater) {
    platform::GameObject* go = Place(game::DIAMOND_TEMPLATE, {0.0f, 5.0f, 0.0f});
    platform::Ref<platform::GameObject> diamond(go);
    const glm::quat before = go->transform()->rotation();
    Run(1.0f);
    EXPECT_NE(go->transform()->rotation(), before) << "it spins";

    DropOver({0.0f, 5.0f, 0.0f});
    // A second ball falls beside the first and also reaches the diamond; the pick-up count must
    // still be one.
    DropOver({0.2f, 5.0f, 0.0f});
    Run(0.5f);
    EXPECT_EQ(game::GameData::diamondsPickedUp, 1);
    // Only the renderer is switched off, because the object has to live on while its burst plays.
    EXPECT_FALSE(go->GetComponent<platform::MeshRenderer>()->enabled());
    Run(1.0f);
    EXPECT_TRUE(diamond) << "the burst plays for two seconds";
    // The pick-up falls within the first 0.5 s after the drop. At 1.5 s the diamond must still
    // exist; at 2.7 s its two seconds are over even for the latest pick-up.
    Run(1.2f);
    EXPECT_FALSE(diamond);
}

TEST_F(DecorationTest, ASeedHidesAtItsFirstTouchWithOneMediumPulse) {
    platform::GameObject* seed = Place(game::SEED_TEMPLATE, {3.0f, 5.0f, 0.0f});
    DropOver({3.0f, 5.0f, 0.0f});
    // Starts half a unit higher than the first ball, so it comes later and must not cause another
    // pulse.
    DropOver({3.1f, 5.5f, 0.0f});
    Run(0.6f);
    EXPECT_FALSE(seed->activeSelf());
    ASSERT_EQ(Pulses(), 1);
    EXPECT_EQ(platform::Haptics::PulsesForTests()[0].kind, platform::HapticKind::Medium);
}

TEST_F(DecorationTest, DrainedWaterAddsItsAreaTimesSixtyFiveHundredthsOfBalls) {
    // 10 x 0.65 = 6.5, which rounds to the even 6; 100 x 0.65 = 65; an empty area adds nothing.
    struct Case {
        float area;
        int balls;
    } cases[] = {{10.0f, 6}, {100.0f, 65}, {0.0f, 0}};  // 6.5 rounds to even
    for (const Case& c : cases) {
        auto* holder = platform::GameObject::Create("Drained");
        auto mesh = std::make_shared<platform::Mesh>();
        // A right triangle of the given area.
        const float side = std::sqrt(2.0f * c.area);
        // Half of side x side is the area: for 10, the side is the root of 20, about 4.47.
        mesh->vertices = {{0, 0, 0}, {side, 0, 0}, {0, side, 0}};
        mesh->triangles = {0, 1, 2};
        auto* filter = holder->AddComponent<platform::MeshFilter>();
        filter->mesh = mesh;
        auto* spawner = platform::GameObject::Create("Water")->AddComponent<game::WaterSpawner>();
        // Starting from 3 shows that the spawner adds to the number of balls instead of replacing
        // it.
        game::GameData::balls = 3;
        spawner->SpawnAt(filter);
        EXPECT_EQ(game::GameData::balls, 3) << "not before its delay";
        Run(0.04f);
        EXPECT_EQ(game::GameData::balls, 3 + c.balls) << "area " << c.area;
    }
}

}  // namespace
