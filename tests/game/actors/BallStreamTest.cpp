// A whole pool of balls on its way into the cup, as the game scene lays it out: a generated
// level built by the level builder with the real ball templates, then a cut that leaves the
// whole pool outside: every marker becomes a pooled ball and every special ball is released.
// Two frames are written to the temporary folder for a person to look at:
// drainfall_markers.png (the pool full of markers) and drainfall_ball_stream.png (the stream).

#include <filesystem>

#include "game/actors/BallDrain.h"
#include "game/level/LevelCreator.h"
#include "game/level/LevelSegment.h"
#include "game/scenes/LevelTemplates.h"
#include "platform/base/Mathf.h"
#include "platform/base/Random.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "tests/support/BallFixture.h"

namespace ball_test {
namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

class BallStreamTest : public BallFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(platform::Renderer::InitOffscreen(WIDTH, HEIGHT));
        engine.System<platform::Renderer>();
        game::RegisterLevelTemplates();
        auto* go = platform::GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition({0.0f, -7.0f, -52.0f});
        camera = go->AddComponent<platform::Camera>();
        camera->fieldOfView = 60.0f;
        camera->backgroundColor = platform::Color::Hex(0x8fd18a);

        creator = platform::GameObject::Create("LevelCreator")->AddComponent<game::LevelCreator>();
        creator->levelSegment_prefab = platform::Resources::Load(game::LEVEL_SEGMENT_TEMPLATE);
        creator->fence_prefab = platform::Resources::Load(game::FENCE_TEMPLATE);
        creator->ball_prefabs = game::LevelBallTemplates();
        creator->ballGem_prefab = platform::Resources::Load(game::BALL_GEM_TEMPLATE);
        creator->placeholder_prefab = platform::Resources::Load(game::BALL_MARKER_TEMPLATE);
        MakeCup();
    }
    void TearDown() override { platform::Renderer::Shutdown(); }

    /// A cut that leaves the whole pool outside: every ball and every marker falls. Returns
    /// how many balls fall.
    int ReleaseAll() {
        const int released = static_cast<int>(creator->balls.size() + creator->placeholders.size());
        creator->currentLevelSegment->groundCollider2D->SetPath({});
        creator->CheckIfBallsAreOutside();
        EXPECT_TRUE(creator->placeholders.empty());
        return released;
    }

    void Save(const char* name) {
        engine.Step(0.0f);
        const auto file = std::filesystem::temp_directory_path() / name;
        ASSERT_TRUE(platform::Renderer::SaveScreenshot(file.string()));
    }

    /// Pixels in the world rectangle that differ from the colour `c`.
    int InkIn(glm::vec2 lo, glm::vec2 hi, platform::Color c) const {
        const glm::vec3 a = camera->WorldToScreenPoint({lo, 0.0f});
        const glm::vec3 b = camera->WorldToScreenPoint({hi, 0.0f});
        int ink = 0;
        for (int y = int(a.y); y < int(b.y); ++y)
            for (int x = int(a.x); x < int(b.x); ++x) {
                const platform::Color p = platform::Renderer::ReadPixel(x, y);
                ink += std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b) > 0.15f;
            }
        return ink;
    }

    platform::Camera* camera = nullptr;
    game::LevelCreator* creator = nullptr;
};

TEST_F(BallStreamTest, EveryReleasedBallReachesTheCup) {
    game::GameData::_level(7);
    game::GameData::Reset();
    creator->Create();
    ASSERT_GT(creator->placeholders.size(), 300u);
    Save("drainfall_markers.png");
    // Markers light up the water; the sky above the pool stays empty.
    EXPECT_GT(InkIn({-4.0f, -4.0f}, {4.0f, 4.0f}, platform::Color::Hex(0x1f7fd6)), 400);

    const int ownParts = cup->transform()->childCount();
    const int released = ReleaseAll();
    Run(1.8f);
    Save("drainfall_ball_stream.png");
    EXPECT_GT(game::GameData::ballsInCup, 0) << "the first balls are in";
    EXPECT_LT(game::GameData::ballsInCup, released) << "the rest are still falling";
    // Balls are on the slides and over the cup's mouth.
    EXPECT_GT(InkIn({-14.0f, -26.0f}, {-6.0f, -19.0f}, camera->backgroundColor), 200);

    Run(8.0f);
    EXPECT_EQ(game::GameData::ballsInCup, released);
    auto* drain = cup->GetComponentInChildren<game::BallDrain>();
    ASSERT_NE(drain, nullptr);
    EXPECT_EQ(drain->drained, 0);
    EXPECT_EQ(cup->transform()->childCount(), ownParts) << "only the cup's own parts remain";
}

// Released balls pour in lanes: two released on top of each other in the same cell push each
// other apart; two overlapping across the border of two cells are in different lanes and fall
// through each other.
TEST_F(BallStreamTest, BallsOfOneLanePushApartBallsOfTwoLanesPassThrough) {
    const auto release = [this](glm::vec3 at) {
        game::Ball* ball = Make(game::BALL_PLUS1_TEMPLATE, at);
        ball->OutOfBorder();
        return ball->transform();
    };
    platform::Transform* a = release({0.10f, -10.0f, 0.0f});
    platform::Transform* b = release({0.30f, -10.0f, 0.0f});
    platform::Transform* c = release({8.05f, -10.0f, 0.0f});
    platform::Transform* d = release({8.15f, -10.0f, 0.0f});
    EXPECT_EQ(a->gameObject()->layer, b->gameObject()->layer);
    EXPECT_NE(c->gameObject()->layer, d->gameObject()->layer);
    Run(0.5f);
    EXPECT_GT(glm::distance(a->position(), b->position()), 0.8f) << "two balls 0.9 across";
    EXPECT_LT(glm::distance(c->position(), d->position()), 0.2f);
}

TEST_F(BallStreamTest, ABallThatMissesTheCupIsRemovedBelowIt) {
    game::Ball* ball = Make(game::BALL_PLUS1_TEMPLATE, {30.0f, -20.0f, 0.0f});
    ball->OutOfBorder();
    platform::Ref<game::Ball> ref(ball);
    Run(3.0f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(game::GameData::ballsInCup, 0);
    EXPECT_EQ(cup->GetComponentInChildren<game::BallDrain>()->drained, 1);
}

}  // namespace
}  // namespace ball_test
