// The chest room and the key row as a player sees them, at the shapes of the common phones and
// tablets (9:16 small and large, 3:4, 9:19.5): every label fits its box, every button is large
// enough to press, lies on screen and overlaps no other. With DRAINFALL_SCREENSHOTS set to a
// folder, every frame looked at is also written there as a PNG.

#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>

#include "game/actors/Ball.h"
#include "game/meta/Chest.h"
#include "game/meta/ChestArea.h"
#include "game/meta/ChestRoomAdapter.h"
#include "game/meta/ChestRoomKeysManager.h"
#include "game/meta/ChestRoomView.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Text.h"
#include "tests/support/ScreenShotFixture.h"

namespace meta_test {
namespace {

using game::ChestRoomAdapter;
using game::ChestRoomKeysManager;

class ChestRoomShotsTest : public ui_test::ScreenShotFixture {
  protected:
    ChestRoomShotsTest() { game::RemoteConfigLoader::ABTestConfig.ChestRoomEnabled = true; }
    void Load(int level) {
        game::GameData::_level(level);
        platform::SceneManager::LoadScene("GameScene");
        Frames(3);
    }
};

TEST_F(ChestRoomShotsTest, TheRoomAndTheKeyRowFitEveryShape) {
    for (const ui_test::ShotSize s : ui_test::SHOT_SIZES) {
        Open(s);
        // A key reaches the cup during play: the key row over the game.
        Load(4);
        for (const auto& ball : game::GameManager::Instance->levelCreator->balls)
            if (ball && ball->keyObject)
                ball->OutOfBorder();
        for (int i = 0; i < 600 && ChestRoomKeysManager::Instance()->CurrentKeys() == 0; ++i)
            Frames(1);
        Look("key_row", s);

        platform::PlayerPrefs::SetInt(ChestRoomKeysManager::TOTAL_COLLECTED_KEY, 3);
        platform::PlayerPrefs::Save();
        Load(9);
        ChestRoomAdapter* room = ChestRoomAdapter::Instance();
        ASSERT_TRUE(room->IsShown());
        Seconds(1.5f);
        Look("chest_room", s);
        for (std::size_t i : {1u, 4u, 6u})
            Tap(ButtonIn(room->chestRoomView->chestArea->chests.at(i)->gameObject()));
        Seconds(0.8f);
        Look("chest_room_opened", s);
        Seconds(3.0f);
        ASSERT_TRUE(room->noThanksButton->activeInHierarchy());
        Look("chest_room_offer", s);
        Tap(ButtonIn(room->noThanksButton.get()));
        ASSERT_FALSE(room->IsShown());
        platform::Renderer::Shutdown();
    }
}

}  // namespace
}  // namespace meta_test
