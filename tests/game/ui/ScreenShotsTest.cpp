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
#include "tests/support/ScreenShotFixture.h"

namespace ui_test {
namespace {

using game::GameData;

using ScreenShotsTest = ScreenShotFixture;

// Takes every shape through the same tour of screens. Each stop sets up its state, waits until the
// screen has settled and then has Look() check the frame under the name given. State that outlives
// a scene, such as the configuration flag, is put back before the stops that must not see it.
TEST_F(ScreenShotsTest, EveryScreenFitsEveryShape) {
    for (const ShotSize s : SHOT_SIZES) {
        Open(s);
        StartLevel(12);
        // A five-digit score makes a wide label. The value is written straight into the data, so
        // the label is refreshed by the call after it.
        GameData::scoreInLevel = 12345;
        game::GameCanvas::UpdateLabel(false);
        GameData::moves = 1;
        game::GameCanvas::UpdateMoves(true);
        Seconds(0.5f);
        Look("hud", s);

        GameData::diamondsInLevel = 37;
        GameData::moves = 0;
        game::GameManager::Instance->Win();
        // The win screen builds up over time: 0.6 s catches the title, and 4 s more bring the
        // buttons.
        Seconds(0.6f);
        Look("win_title", s);
        Seconds(4.0f);
        Look("win_buttons", s);

        StartLevel(1);
        game::GameManager::Instance->Win();
        Seconds(4.0f);
        game::WinCanvas* win = Screens().winCanvas.get();
        // The popup is reached the way a player gets there, through the next button, so the wait
        // before it has to be long enough for that button to appear.
        Tap(ButtonIn(win->nextButton->gameObject()));
        Seconds(0.5f);
        Look("fish_popup", s);

        StartLevel(4);
        GameData::moves = 0;
        game::GameManager::Instance->Lose(game::GameState::LoseByMoves);
        Seconds(1.5f);
        Look("lose_countdown", s);
        // Together with the 1.5 s above this makes 5 s, when the countdown has given way to the
        // retry button.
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
        // Takes the scripted status away again; left at Offline it would bring the offline screen
        // up over the stops that follow.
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
        // All three switches are set on first, so one tap each leaves them off whatever an earlier
        // shape left behind.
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
        // The flag is static and would otherwise carry over into the levels below and the next
        // shape.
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
        // Gives the focus back and then shuts the renderer down, so the next shape opens from a
        // clean start.
        engine.SetFocus(true);
        platform::Renderer::Shutdown();
    }
}

}  // namespace
}  // namespace ui_test
