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
#include "tests/support/ScreenFixture.h"

namespace meta_test {
namespace {

using game::ChestRoomAdapter;
using game::ChestRoomKeysManager;

struct Size {
    int width, height;
};
constexpr Size SIZES[] = {{540, 960}, {1080, 1920}, {768, 1024}, {1080, 2340}};

class ChestRoomShotsTest : public ui_test::ScreenFixture {
  protected:
    ChestRoomShotsTest() { game::RemoteConfigLoader::ABTestConfig.ChestRoomEnabled = true; }
    void TearDown() override {
        platform::Renderer::SetDrawEveryFrame(true);
        platform::Renderer::Shutdown();
    }
    void Open(Size s) {
        platform::Screen::SetTargetSize(s.width, s.height);
        ASSERT_TRUE(platform::Renderer::InitOffscreen(s.width, s.height));
        engine.System<platform::Renderer>();
        platform::Renderer::SetDrawEveryFrame(false);
    }
    void Load(int level) {
        game::GameData::_level(level);
        platform::SceneManager::LoadScene("GameScene");
        Frames(3);
    }

    /// Looks at the frame: labels fit and lie on screen, buttons are pressable, on screen and
    /// apart.
    void Look(const std::string& name, Size s) {
        SCOPED_TRACE(fmt::format("{} at {}x{}", name, s.width, s.height));
        if (const char* dir = std::getenv("DRAINFALL_SCREENSHOTS")) {
            std::filesystem::create_directories(dir);
            platform::Renderer::CaptureNextFrame(
                fmt::format("{}/{}_{}x{}.png", dir, name, s.width, s.height));
        }
        Frames(1);
        const platform::Rect screen{0, 0, static_cast<float>(s.width),
                                    static_cast<float>(s.height)};
        const auto onScreen = [&](const platform::Rect& r) {
            return r.x >= screen.x - 0.5f && r.y >= screen.y - 0.5f &&
                   r.xMax() <= screen.xMax() + 0.5f && r.yMax() <= screen.yMax() + 0.5f;
        };
        for (platform::Text* text : platform::FindObjectsOfType<platform::Text>()) {
            if (!text->isActiveAndEnabled() || text->text.empty())
                continue;
            platform::RectTransform* rt = text->rectTransform();
            const platform::TextStyle style = text->EffectiveStyle();
            const glm::vec2 m = platform::DrawList::MeasureText(
                text->text, style, style.wrap ? rt->rect().width : 0.0f);
            EXPECT_LE(m.x, rt->rect().width + 1.0f) << '"' << text->text << '"';
            EXPECT_LE(m.y, rt->rect().height + 1.0f) << '"' << text->text << '"';
            EXPECT_TRUE(onScreen(rt->WorldRect())) << '"' << text->text << '"';
        }
        std::vector<platform::Rect> buttons;
        for (platform::Button* button : platform::FindObjectsOfType<platform::Button>()) {
            auto* rt = dynamic_cast<platform::RectTransform*>(button->transform());
            if (!button->isActiveAndEnabled() || !button->IsInteractable())
                continue;
            const platform::Rect r = rt->WorldRect();
            EXPECT_GE(std::min(rt->sizeDelta().x, rt->sizeDelta().y), 120.0f)
                << button->gameObject()->name;
            EXPECT_TRUE(onScreen(r)) << button->gameObject()->name;
            for (const platform::Rect& other : buttons)
                EXPECT_FALSE(r.x < other.xMax() && other.x < r.xMax() && r.y < other.yMax() &&
                             other.y < r.yMax())
                    << button->gameObject()->name << " overlaps another button";
            buttons.push_back(r);
        }
    }
};

TEST_F(ChestRoomShotsTest, TheRoomAndTheKeyRowFitEveryShape) {
    for (const Size s : SIZES) {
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
