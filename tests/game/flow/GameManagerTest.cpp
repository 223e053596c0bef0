/*
 * Checks that a GameManager builds and starts its level on the first engine step, and that its
 * static Instance empties once it is destroyed.
 */
#include <memory>

#include "game/flow/GameManager.h"
#include "game/level/LevelSegment.h"
#include "platform/render/Camera.h"
#include "platform/services/FakePublisherSdk.h"
#include "tests/support/LevelFixture.h"

namespace level_test {
namespace {

using game::GameData;
using game::GameManager;

class GameManagerTest : public LevelFixture {
  protected:
    // The SDK, the tagged camera and the level creator are all in place before a test makes its
    // first Step, because that step starts the level and uses them.
    void SetUp() override {
        LevelFixture::SetUp();
        platform::PublisherSdk::SetInstance(sdk);
        auto* cameraObject = platform::GameObject::Create("Main Camera");
        cameraObject->tag = "MainCamera";
        camera = cameraObject->AddComponent<platform::Camera>();
        manager = platform::GameObject::Create("GameManager")->AddComponent<GameManager>();
        manager->levelCreator = creator;
    }

    std::shared_ptr<platform::FakePublisherSdk> sdk =
        std::make_shared<platform::FakePublisherSdk>();
    platform::Camera* camera = nullptr;
    GameManager* manager = nullptr;
};

TEST_F(GameManagerTest, LevelStartResetsBuildsAndPlays) {
    // Instance is set as soon as the component is added, before any step.
    EXPECT_EQ(GameManager::Instance.get(), manager);
    GameData::_level(7);
    GameData::score = 500;  // a fresh start clears the run's score
    engine.Step(1.0f / 60.0f);

    EXPECT_EQ(GameData::level, 7);
    EXPECT_EQ(GameData::score, 0);
    EXPECT_EQ(GameData::state, game::GameState::Playing);
    EXPECT_TRUE(camera->depthTextureEnabled);
    ASSERT_TRUE(creator->currentLevelSegment);
    EXPECT_GE(creator->fences.size(), 4u);
    EXPECT_EQ(creator->fishes.size(), 3u);
    EXPECT_GT(GameData::area, 0.0f);
    // The level is reported as five digits padded with zeros, so 7 becomes 00007.
    EXPECT_EQ(sdk->gamesStarted, std::vector<std::string>{"00007"});

    // Play is asked for once per level: a second start reports nothing.
    manager->StartPlaying();
    EXPECT_EQ(sdk->gamesStarted.size(), 1u);
}

TEST_F(GameManagerTest, InstanceReadsEmptyOnceDestroyed) {
    engine.Step(1.0f / 60.0f);
    platform::Destroy(manager->gameObject());
    // Destroy is deferred, so a step has to pass before Instance reads empty.
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(GameManager::Instance);
}

}  // namespace
}  // namespace level_test
