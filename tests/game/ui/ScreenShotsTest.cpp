// The screens as a player sees them, at the shapes of the common phones and tablets (9:16 small
// and large, 3:4, 9:19.5): every label fits its box, every button is large enough to press and
// lies on screen, and no two buttons overlap. With DRAINFALL_SCREENSHOTS set to a folder, every
// frame looked at is also written there as a PNG.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include <fmt/format.h>

#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/flow/GameManager.h"
#include "game/ui/HomeCanvas.h"
#include "game/ui/LoseCanvas.h"
#include "game/ui/MultiplierIndicator.h"
#include "game/ui/SettingsCanvas.h"
#include "game/ui/WinCanvas.h"
#include "platform/render/Renderer.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "tests/support/ScreenFixture.h"

namespace ui_test {
namespace {

using game::GameData;

struct Size {
    int width, height;
};
constexpr Size SIZES[] = {{540, 960}, {1080, 1920}, {768, 1024}, {1080, 2340}};

class ScreenShotsTest : public ScreenFixture {
  protected:
    void Open(Size s) {
        platform::Screen::SetTargetSize(s.width, s.height);
        ASSERT_TRUE(platform::Renderer::InitOffscreen(s.width, s.height));
        engine.System<platform::Renderer>();
        // Only the frames looked at are drawn (and only when they are written).
        platform::Renderer::SetDrawEveryFrame(false);
    }
    void TearDown() override {
        platform::Renderer::SetDrawEveryFrame(true);
        platform::Renderer::Shutdown();
    }

    /// Looks at the frame: labels fit, buttons are pressable, on screen and apart.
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
            if (!button->isActiveAndEnabled() || !button->IsInteractable() ||
                rt->GetWorldCorners()[0] == rt->GetWorldCorners()[2])
                continue;
            const platform::Rect r = rt->WorldRect();
            if (r.width >= screen.width - 1.0f)
                continue;  // a tap anywhere (the pause screen)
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

TEST_F(ScreenShotsTest, EveryScreenFitsEveryShape) {
    for (const Size s : SIZES) {
        Open(s);
        StartLevel(12);
        GameData::scoreInLevel = 12345;
        game::GameCanvas::UpdateLabel(false);
        GameData::moves = 1;
        game::GameCanvas::UpdateMoves(true);
        Seconds(0.5f);
        Look("hud", s);

        GameData::diamondsInLevel = 37;
        GameData::moves = 0;
        game::GameManager::Instance->Win();
        Seconds(0.6f);
        Look("win_title", s);
        Seconds(4.0f);
        Look("win_buttons", s);

        StartLevel(1);
        game::GameManager::Instance->Win();
        Seconds(4.0f);
        game::WinCanvas* win = Screens().winCanvas.get();
        Tap(ButtonIn(win->nextButton->gameObject()));
        Seconds(0.5f);
        Look("fish_popup", s);

        StartLevel(4);
        GameData::moves = 0;
        game::GameManager::Instance->Lose(game::GameState::LoseByMoves);
        Seconds(1.5f);
        Look("lose_countdown", s);
        Seconds(3.5f);
        Look("lose_retry", s);

        StartLevel(4);
        game::UIManager::ShowError();
        Seconds(0.5f);
        Look("error", s);

        platform::Reachability::SetScriptedStatusForTests(platform::ReachabilityStatus::Offline);
        StartLevel(4);
        Seconds(0.5f);
        Look("no_internet", s);
        platform::Reachability::SetScriptedStatusForTests(std::nullopt);

        // The home screen and the screens it opens.
        LoadLevel(1);
        Seconds(0.5f);
        Look("home_level1", s);
        game::RemoteConfigLoader::ABTestConfig.RVAtStartBonusMultiplierEnabled = true;
        GameData::UnlockSkin(3);
        GameData::UnlockSkinStatic(1);
        GameData::diamonds(12345);
        LoadLevel(2);
        Seconds(0.5f);
        Look("home_level2", s);
        Tap(ButtonIn(Screens().homeCanvas->gameObject(), "ShopButton"));
        Seconds(0.5f);
        Look("shop", s);
        LoadLevel(2);
        GameData::vibration(true);
        game::SoundManager::Instance()->hasSound(true);
        game::SoundManager::Instance()->hasMusic(true);
        Tap(ButtonIn(Screens().homeCanvas->gameObject(), "SettingsButton"));
        platform::GameObject* settings = Screens().settingsCanvas->gameObject();
        for (const char* name : {"Vibration", "Music", "Sounds"})
            Tap(ButtonIn(settings, name));
        Seconds(0.5f);
        Look("settings_off", s);
        LoadLevel(2);
        Tap(ButtonIn(Screens().homeCanvas->gameObject(), "LeaderboardButton"));
        Seconds(0.5f);
        Look("leaderboard", s);
        game::RemoteConfigLoader::ABTestConfig.RVAtStartBonusMultiplierEnabled = false;
        StartLevel(3);
        Seconds(0.5f);
        Look("hud_bubble", s);
        GameData::scoreInLevel = 4000;
        GameData::moves = 0;
        game::GameManager::Instance->Win();
        Seconds(6.0f);
        Look("win_leaderboard", s);

        StartLevel(4);
        engine.SetFocus(false);
        Frames(2);
        Look("pause", s);
        engine.SetFocus(true);
        platform::Renderer::Shutdown();
    }
}

}  // namespace
}  // namespace ui_test
