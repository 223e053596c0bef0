#pragma once
// The screens drawn offscreen at the shapes of the common phones and tablets (9:16 small and
// large, 3:4, 9:19.5), and a look at each frame as a player would: every label fits its box and
// lies on screen, every button is large enough to press, on screen and apart from the others.
// With DRAINFALL_SCREENSHOTS set to a folder, every frame looked at is also written there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/render/Draw.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/ScreenFixture.h"

namespace ui_test {

struct ShotSize {
    int width, height;
};
inline constexpr ShotSize SHOT_SIZES[] = {{540, 960}, {1080, 1920}, {768, 1024}, {1080, 2340}};

class ScreenShotFixture : public ScreenFixture {
  protected:
    void Open(ShotSize s) {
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
    void Look(const std::string& name, ShotSize s) {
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

}  // namespace ui_test
