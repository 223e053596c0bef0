// Scripted drags on the real game scene.

#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/GameSceneFixture.h"

namespace input_test {
namespace {

using game::GameData;
using game::GameState;

// Level 1's pool spans x -8 to 8 and y -12 to 12, its one fish rests at (0, 5).

TEST_F(GameSceneFixture, LevelOneCutToAWinHidesTheTutorialAtTheFirstCut) {
    LoadLevel(1);
    game::Tutorial* tutorial = game::Tutorial::Instance.get();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(tutorial->isActive) << "shown when play starts on level 1";
    const float area = GameData::area;

    Drag({-11, -4}, {11, -4});
    EXPECT_FALSE(tutorial->isActive);
    EXPECT_FALSE(tutorial->gameObject()->activeSelf());
    EXPECT_LT(GameData::areaFilled, area) << "the bottom drained";
    EXPECT_EQ(RingSize(), 4u);

    Drag({-11, 1}, {11, 1});
    Drag({-5, 15}, {-5, -15});
    Drag({5, -15}, {5, 15});
    EXPECT_EQ(GameData::state, GameState::Playing) << "not yet enough";
    Drag({11, 10}, {-11, 10});
    Seconds(3.0f);
    EXPECT_EQ(GameData::state, GameState::Win);
}

TEST_F(GameSceneFixture, CrossingsCloserThanTwoAndAHalfCutNothingOnTheRealPool) {
    // Lines over the pool's bottom right corner (8, -12), crossing the right fence and the
    // bottom one `apart` from each other. The exact boundary is tested on a hand-built ring:
    // here the touches pass through the camera.
    struct Case {
        float apart;
        bool cuts;
    };
    LoadLevel(1);
    for (const Case c : {Case{2.4f, false}, Case{2.7f, true}}) {
        const glm::vec2 out{0.6f, 0.8f};
        const glm::vec2 onRight{8.0f, -12.0f + 0.8f * c.apart};
        const glm::vec2 onBottom{8.0f - 0.6f * c.apart, -12.0f};
        Pointer(platform::PointerAction::Down, onRight + out * 3.0f);
        const glm::vec2 end = onBottom - out * 1.5f;
        for (int i = 1; i <= 10; ++i)
            Pointer(platform::PointerAction::Move,
                    onRight + out * 3.0f + (end - onRight - out * 3.0f) * (i / 10.0f));
        EXPECT_EQ(input->fenceBuilt, c.cuts) << c.apart;
        EXPECT_EQ(GameData::areaFilled > 0.0f, c.cuts) << c.apart;
        Pointer(platform::PointerAction::Up, end);
        Frames(2);
    }
}

TEST_F(GameSceneFixture, ASnappedStartCutsFromTheFence) {
    LoadLevel(1);
    Drag({-7.3f, -6.0f}, {11.0f, -6.0f});
    ASSERT_EQ(RingSize(), 4u);
    const auto& ring = game::GameManager::Instance->levelCreator->fences;
    bool onTheCut = false;
    for (const auto& fence : ring)
        onTheCut = onTheCut || (std::abs(fence->point1.y + 6.0f) < 1e-3f &&
                                std::abs(std::abs(fence->point1.x) - 8.0f) < 1e-3f);
    EXPECT_TRUE(onTheCut) << "the new border starts on the left fence, at the snapped point";
    EXPECT_GT(GameData::areaFilled, 0.0f);
}

TEST_F(GameSceneFixture, TheFirstTouchOverAControlNeitherStartsPlayNorDraws) {
    LoadLevel(1);
    auto* canvas = platform::Canvas::Create("HUD");
    auto* button = platform::RectTransform::Create("Button", canvas->rectTransform());
    button->SetSizeDelta({400, 400});
    button->gameObject()->AddComponent<platform::Image>();
    Frames(1);
    const glm::vec2 onButton = button->WorldRect().center();
    platform::Input::QueuePointer(0, platform::PointerAction::Down, onButton);
    Frames(1);
    Pointer(platform::PointerAction::Move, {11, 0});
    Pointer(platform::PointerAction::Up, {11, 0});
    Frames(2);
    EXPECT_FALSE(input->firstTouch) << "play not started";
    EXPECT_EQ(GameData::areaFilled, 0.0f);

    Drag({-11, -4}, {11, -4});
    EXPECT_TRUE(input->firstTouch);
    EXPECT_GT(GameData::areaFilled, 0.0f);
}

}  // namespace
}  // namespace input_test
