#pragma once
// The real game scene with its screens: taps on the screens' real buttons, and the level's
// first touch that brings the HUD up.

#include <string>

#include "game/ui/GameCanvas.h"
#include "game/ui/UIManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/GameSceneFixture.h"

namespace ui_test {

class ScreenFixture : public input_test::GameSceneFixture {
  protected:
    /// Loads the level and touches the pool once outside any fence, so the HUD comes up.
    void StartLevel(int level) {
        LoadLevel(level);
        TapScreen({platform::Screen::width() * 0.5f, 4.0f});
        Seconds(0.5f);
        ASSERT_TRUE(game::GameCanvas::Instance) << "the first touch brings the HUD up";
    }
    /// A finger down and up on a screen point (pixels), a frame each.
    void TapScreen(glm::vec2 p) {
        platform::Input::QueuePointer(0, platform::PointerAction::Down, p);
        Frames(1);
        platform::Input::QueuePointer(0, platform::PointerAction::Up, p);
        Frames(1);
    }
    /// The button named `name` under `root` (the first one when empty).
    static platform::Button* ButtonIn(platform::GameObject* root, const std::string& name = "") {
        if (!root)
            return nullptr;
        for (platform::Button* b : root->GetComponentsInChildren<platform::Button>(true))
            if (name.empty() || b->gameObject()->name == name)
                return b;
        return nullptr;
    }
    /// Taps the middle of a button as a finger would.
    void Tap(platform::Button* button) {
        ASSERT_NE(button, nullptr);
        auto* rt = dynamic_cast<platform::RectTransform*>(button->transform());
        TapScreen(rt->WorldRect().center());
    }
    static game::UIManager& Screens() { return *game::UIManager::Instance; }
};

}  // namespace ui_test
