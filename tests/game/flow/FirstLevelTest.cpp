// The first level of a run, reached as the game reaches it: start-up, the loading scene, and a
// publisher SDK that reports the remote configuration only after the loading bar is full. Every
// switch and number of the configuration that shapes a level shows on that very first level.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/actors/Ball.h"
#include "game/actors/BallMystery.h"
#include "game/actors/Fish.h"
#include "game/level/PolygonGenerator.h"
#include "game/scenes/LoadingScene.h"
#include "platform/scene/Resources.h"
#include "tests/support/GameSceneFixture.h"

namespace input_test {
namespace {

using game::GameData;

// Replays the whole start-up for each configuration instead of changing a running game, so the
// level under test is the first one built after the start.
class FirstLevelTest : public GameSceneFixture {
  protected:
    /// A fresh start on the saved level whose SDK reports `abTest` four seconds in (the bar
    /// fills in one); returns once the game scene plays and the configuration is in.
    void StartWith(const nlohmann::json& abTest, int level) {
        // The 240 frames are the four seconds at 60 frames a second. The report therefore comes
        // after the loading bar is full, and a level built without waiting for it would show the
        // defaults.
        sdk = std::make_shared<platform::FakePublisherSdk>(platform::FakePublisherSdk::Script{
            .init = platform::FakePublisherSdk::Init::AfterFrames,
            .initAfterFrames = 240,
            .interstitialShown = false});
        platform::PublisherSdk::SetInstance(sdk);
        // StartUp keeps a Main that already exists, so the old one has to be gone before the call
        // below; a deferred Destroy would leave it in place until a later frame.
        platform::DestroyImmediate(game::Main::Instance()->gameObject());
        // Without this reset IsInitialized could still answer for the previous start, and the loop
        // below could end before the new configuration is in.
        game::RemoteConfigLoader::ResetForTests();
        sdk->remoteRecords["ABTestConfig"] = abTest;
        game::StartUp();
        // Set after StartUp, which loads the saved preferences, and before the loading scene leads
        // on to the level.
        GameData::_level(level);
        platform::SceneManager::LoadScene(game::LOADING_SCENE);
        // The limit of 600 frames leaves 360 after the SDK reports. The assertions after the loop
        // name the condition that was not met if it runs out.
        for (int frame = 0; frame < 600; ++frame) {
            Frames(1);
            if (platform::SceneManager::ActiveSceneName() == "GameScene" &&
                game::GameManager::Instance && GameData::state == game::GameState::Playing &&
                game::RemoteConfigLoader::IsInitialized())
                break;
        }
        ASSERT_EQ(platform::SceneManager::ActiveSceneName(), "GameScene");
        ASSERT_TRUE(game::RemoteConfigLoader::IsInitialized());
        ASSERT_EQ(GameData::state, game::GameState::Playing);
    }
    // Looked up on each call, because every StartWith loads the game scene anew and a kept
    // reference would point at the earlier level's creator.
    static game::LevelCreator& Creator() { return *game::GameManager::Instance->levelCreator; }
};

TEST_F(FirstLevelTest, TheFirstLevelFollowsTheRemoteConfiguration) {
    platform::Resources::SetAssetRoot(DRAINFALL_ASSET_DIR);
    // `follows` has to hold with `abTest` applied and fail on the same level with the defaults, so
    // a new case needs a level on which the two differ.
    struct Case {
        const char* what;
        nlohmann::json abTest;
        int level;
        std::function<bool()> follows;
    };
    // Empty references in the list are skipped before the predicate sees the ball.
    const auto anyBall = [](const std::function<bool(const game::Ball&)>& is) {
        const auto& balls = Creator().balls;
        return std::any_of(balls.begin(), balls.end(),
                           [&is](const platform::Ref<game::Ball>& b) { return b && is(*b); });
    };
    // The move counts are checked on a level inside each bracket: 1, then 3 for levels 2 to 5,
    // then 9 for level 6 and up.
    const Case cases[] = {
        {"hand-made outline",
         {{"HandMadeLevelsEnabled", true}},
         10,
         [] {
             const auto outline = game::PolygonGenerator::LoadDataFromLocal(10);
             std::vector<glm::vec2> ring;
             // The first point of each fence, taken in list order, must rebuild the outline
             // exactly, so both the order of the corners and their float values matter.
             for (const auto& fence : Creator().fences)
                 ring.emplace_back(fence->point1.x, fence->point1.y);
             return outline && ring == *outline;
         }},
        {"save-fish rules",
         {{"SaveNiceFishGameplayEnabled", true}},
         4,
         [] {
             const auto& fish = Creator().fishes;
             return GameData::totalFishToGetOut > 0 &&
                    std::any_of(fish.begin(), fish.end(),
                                [](const platform::Ref<game::Fish>& f) { return f->isBuoy; });
         }},
        {"pools in sequence",
         {{"SequencedLevelEnabled", true}},
         4,
         [] { return GameData::segments == 2; }},
        {"chest room keys",
         {{"ChestRoomEnabled", true}},
         4,
         [&anyBall] {
             return anyBall([](const game::Ball& b) { return static_cast<bool>(b.keyObject); });
         }},
        {"moves on level 1",
         {{"NumberStartingMoveLevel1", 4}},
         1,
         [] { return GameData::moves == 4; }},
        {"moves on levels 2 to 5",
         {{"NumberStartingMoveFirst5Levels", 5}},
         3,
         [] { return GameData::moves == 5; }},
        {"moves from level 6",
         {{"NumberStartingMoveAfter5Levels", 3}},
         9,
         [] { return GameData::moves == 3; }},
        {"no move limit",
         {{"MoveBasedGameplayEnabled", false}},
         4,
         [] { return !GameData::isMoveBased; }},
        {"bonus level",
         {{"BonusLevelEnabled", true}},
         5,
         [&anyBall] {
             return GameData::isBonusLevel &&
                    anyBall([](const game::Ball& b) { return b.IsGem(); });
         }},
        {"no mystery balls",
         {{"MysteryMultipliersEnabled", false}},
         4,
         [&anyBall] {
             // The condition is negated, so the run with the defaults must produce at least one
             // BallMystery on level 4 for this case to pass.
             return !anyBall([](const game::Ball& b) {
                 return dynamic_cast<const game::BallMystery*>(&b) != nullptr;
             });
         }},
        {"the older goal",
         {{"BetterEndLevelSlicesEnabled", false}},
         4,
         [] { return GameData::difficulty == 0.725f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartWith(c.abTest, c.level);
        EXPECT_TRUE(c.follows()) << "with the configuration";
        // An empty record overrides nothing. This second run proves that the condition comes from
        // the configuration and is not true of the level anyway.
        StartWith(nlohmann::json::object(), c.level);
        EXPECT_FALSE(c.follows()) << "the same level with the defaults";
    }
}

}  // namespace
}  // namespace input_test
