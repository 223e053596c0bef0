// The water effects on the real screens: the win screen's star bursts reach the screen through
// their particle camera's texture, and each win screen's texture goes with it when the next
// level loads.

#include <gtest/gtest.h>

#include <memory>

#include "game/core/GameData.h"
#include "game/flow/GameManager.h"
#include "game/quality/RenderParticlesEffect.h"
#include "game/ui/WinCanvas.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "tests/support/ScreenFixture.h"

namespace ui_test {
namespace {

class ScreenEffectsTest : public ScreenFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(platform::Renderer::InitOffscreen(540, 960));
        engine.System<platform::Renderer>();
    }
    void TearDown() override { platform::Renderer::Shutdown(); }

    static game::RenderParticlesEffect* Bursts() {
        auto all = platform::FindObjectsOfType<game::RenderParticlesEffect>();
        return all.empty() ? nullptr : all.front();
    }
};

TEST_F(ScreenEffectsTest, TheWinScreensStarBurstsShowAndTheirTextureGoesWithTheLevel) {
    std::weak_ptr<platform::RenderTexture> before;
    for (int level : {3, 4}) {
        SCOPED_TRACE(level);
        StartLevel(level);
        EXPECT_TRUE(before.expired()) << "the last win screen's texture is gone";
        game::GameData::starsInLevel = 3;
        game::GameManager::Instance->Win();
        Frames(2);
        game::RenderParticlesEffect* bursts = Bursts();
        ASSERT_NE(bursts, nullptr);
        ASSERT_NE(bursts->renderTexture, nullptr);
        bursts->renderTexture->readable = true;
        // The first star pops in at once, the others half a second apart.
        Seconds(0.4f);
        int lit = 0;
        for (int y = 0; y < 128; y += 2)
            for (int x = 0; x < 256; x += 2)
                lit += (bursts->renderTexture->PixelAt(x, y) >> 24) > 0x40 ? 1 : 0;
        EXPECT_GT(lit, 20) << "sparkles in the texture";
        EXPECT_EQ(bursts->targetImage->sprite->texture, bursts->renderTexture);
        before = bursts->renderTexture;
    }
}

}  // namespace
}  // namespace ui_test
