// The chest room in the real game scene: keys collected in the cup over three levels, the room
// at the next start of play with its chests opened by taps, the diamonds paid, and play after
// the room closes; and a reload of the scene while the room is open.

#include <algorithm>

#include "game/actors/Ball.h"
#include "game/meta/Chest.h"
#include "game/meta/ChestArea.h"
#include "game/meta/ChestRoomAdapter.h"
#include "game/meta/ChestRoomKeysManager.h"
#include "game/meta/ChestRoomView.h"
#include "game/meta/KeyArea.h"
#include "game/meta/KeyCanvas.h"
#include "game/meta/KeyCollectable.h"
#include "game/ui/HomeCanvas.h"
#include "platform/scene/Engine.h"
#include "tests/support/ScreenFixture.h"

namespace meta_test {
namespace {

using game::ChestRoomAdapter;
using game::ChestRoomKeysManager;
using game::GameData;
using game::GameState;

class ChestRoomSceneTest : public ui_test::ScreenFixture {
  protected:
    ChestRoomSceneTest() { game::RemoteConfigLoader::ABTestConfig.ChestRoomEnabled = true; }

    /// Loads the game scene on `level` and runs its first frames, play or no play.
    void Open(int level) {
        GameData::_level(level);
        platform::SceneManager::LoadScene("GameScene");
        Frames(3);
    }
    static ChestRoomKeysManager& Keys() { return *ChestRoomKeysManager::Instance(); }
    static ChestRoomAdapter& Room() { return *ChestRoomAdapter::Instance(); }
    /// Releases the level's key ball as a cut would and waits for the cup to take it.
    void CollectTheKey() {
        game::Ball* carrier = nullptr;
        for (const auto& ball : game::GameManager::Instance->levelCreator->balls)
            if (ball && ball->keyObject)
                carrier = ball.get();
        ASSERT_NE(carrier, nullptr) << "level " << GameData::level << " has a key ball";
        const int before = Keys().CurrentKeys();
        carrier->OutOfBorder();
        for (int i = 0; i < 600 && Keys().CurrentKeys() == before; ++i)
            Frames(1);
        ASSERT_EQ(Keys().CurrentKeys(), before + 1) << "the cup took the key";
    }
    static game::HomeCanvas* Home() { return Screens().homeCanvas.get(); }
    void TapChest(std::size_t i) {
        Tap(ButtonIn(Room().chestRoomView->chestArea->chests.at(i)->gameObject()));
    }
};

TEST_F(ChestRoomSceneTest, KeysFromThreeLevelsOpenTheRoomBeforeTheNextLevelWhichPlaysAfterIt) {
    for (const int level : {4, 6, 8}) {
        SCOPED_TRACE(level);
        Open(level);
        ASSERT_EQ(GameData::state, GameState::Playing);
        CollectTheKey();
        EXPECT_EQ(Keys().LastCollectedKeyLevel(), level);
        EXPECT_TRUE(platform::FindObjectOfType<game::KeyCanvas>()->Root->activeSelf());
    }
    EXPECT_EQ(Keys().CurrentKeys(), 3);

    const std::size_t started = sdk->gamesStarted.size();
    Open(9);
    EXPECT_TRUE(Room().IsShown()) << "the room before the level";
    EXPECT_TRUE(ChestRoomKeysManager::IsChestRoomOpen());
    EXPECT_EQ(Keys().CurrentKeys(), 0);
    EXPECT_EQ(GameData::state, GameState::Start) << "the level waits";
    EXPECT_EQ(sdk->gamesStarted.size(), started);
    EXPECT_FALSE(game::InputManager::Instance->enabled());
    EXPECT_FALSE(Home()->canvasGroup->blocksRaycasts) << "the home screen fades away";
    EXPECT_FALSE(sdk->crossPromoShown);

    Seconds(1.5f);
    EXPECT_FALSE(Home()->gameObject()->activeSelf());
    const int diamonds = GameData::diamonds();
    for (std::size_t i : {0u, 4u, 8u}) {
        TapChest(i);
        Seconds(0.6f);
    }
    int paid = 0;
    for (std::size_t i : {0u, 4u, 8u})
        paid += Room().chestRoomView->chestArea->chests[i]->content.Amount;
    EXPECT_GT(paid, 0);
    EXPECT_EQ(GameData::diamonds(), diamonds + paid);
    EXPECT_EQ(Room().chestRoomView->keyArea->LitKeys(), 0);
    EXPECT_TRUE(Room().rvButton->activeInHierarchy());
    Seconds(3.1f);
    Tap(ButtonIn(Room().noThanksButton.get()));

    EXPECT_FALSE(Room().IsShown());
    EXPECT_FALSE(ChestRoomKeysManager::IsChestRoomOpen());
    EXPECT_EQ(GameData::state, GameState::Playing) << "the level plays";
    ASSERT_EQ(sdk->gamesStarted.size(), started + 1);
    EXPECT_EQ(sdk->gamesStarted.back(), "00009");
    EXPECT_TRUE(game::InputManager::Instance->enabled());
    EXPECT_TRUE(Home()->gameObject()->activeSelf());
    EXPECT_TRUE(sdk->crossPromoShown);
    EXPECT_EQ(GameData::diamonds(), diamonds + paid);
}

TEST_F(ChestRoomSceneTest, AReloadWhileTheRoomIsOpenLeavesOnePanelOneListenerAndNoStaleCallback) {
    Open(9);
    platform::PlayerPrefs::SetInt(ChestRoomKeysManager::TOTAL_COLLECTED_KEY, 3);
    platform::PlayerPrefs::Save();
    Open(9);
    ASSERT_TRUE(Room().IsShown());
    const ChestRoomAdapter* panel = &Room();

    Open(10);
    EXPECT_EQ(platform::FindObjectsOfType<ChestRoomAdapter>(true).size(), 1u);
    EXPECT_EQ(&Room(), panel) << "the panel outlives the scene";
    EXPECT_EQ(Keys().OnKeyCollected.Count(), 1u) << "the new scene's key row only";
    EXPECT_EQ(GameData::state, GameState::Playing) << "no keys: the new level plays";

    // The room closes over the new scene: it acts on the screens there, not the old ones.
    Seconds(1.5f);
    Home()->Hide();
    game::UIManager::SetInputEnabled(false);
    for (std::size_t i = 0; i < 3; ++i)
        TapChest(i);
    Seconds(3.5f);
    Tap(ButtonIn(Room().noThanksButton.get()));
    EXPECT_FALSE(Room().IsShown());
    EXPECT_FALSE(ChestRoomKeysManager::IsChestRoomOpen());
    EXPECT_TRUE(Home()->gameObject()->activeSelf());
    EXPECT_TRUE(game::InputManager::Instance->enabled());
    EXPECT_EQ(GameData::level, 10);
}

}  // namespace
}  // namespace meta_test
