// Scripted drags on the real game scene.

#include <gtest/gtest.h>

#include <string>

#include "game/actors/Fish.h"
#include "game/audio/SoundManager.h"
#include "game/level/FencePlaceholder.h"
#include "game/ui/GameCanvas.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/GameSceneFixture.h"

namespace input_test {
namespace {

using game::GameData;
using game::GameState;

// The log may already hold earlier hits, so a caller takes the count before and after an action
// and compares the two.
int HitSounds() {
    const std::string hit = game::SoundManager::Instance()->hitFence->name();
    int n = 0;
    for (const auto& played : platform::Audio::PlayedForTests())
        n += played.clipName == hit;
    return n;
}

// Level 1's pool spans x -8 to 8 and y -12 to 12, its one fish rests at (0, 5).

TEST_F(GameSceneFixture, LevelOneCutToAWinHidesTheTutorialAtTheFirstCut) {
    LoadLevel(1);
    game::Tutorial* tutorial = game::Tutorial::Instance.get();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(tutorial->isActive) << "shown when play starts on level 1";
    const float area = GameData::area;

    // The fish at y 5 stays above this cut, so the part below it drains: 16 by 8 is 128 of the
    // pool's 384, a third. The new border replaces the old bottom, which is why the ring still has
    // four fences.
    Drag({-11, -4}, {11, -4});
    EXPECT_FALSE(tutorial->isActive);
    EXPECT_FALSE(tutorial->gameObject()->activeSelf());
    EXPECT_LT(GameData::areaFilled, area) << "the bottom drained";
    EXPECT_EQ(RingSize(), 4u);

    // These three take 16 by 5 and then 3 by 11 on each side of the fish: 80, 33 and 33 on top of
    // 128 make 274 of 384, about 71 percent, which is not a win. The last strip, 10 by 2, brings
    // it to 294, about 77 percent, so the share needed lies between the two.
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
    // Loaded once for both cases: the short line leaves the pool whole for the long one, so the
    // case that cuts has to come last.
    LoadLevel(1);
    for (const Case c : {Case{2.4f, false}, Case{2.7f, true}}) {
        // A unit vector along the line, so the two crossings lie exactly `apart` from each other:
        // at 2.4 they are (8, -10.08) and (6.56, -12), 1.44 across and 1.92 up.
        const glm::vec2 out{0.6f, 0.8f};
        const glm::vec2 onRight{8.0f, -12.0f + 0.8f * c.apart};
        const glm::vec2 onBottom{8.0f - 0.6f * c.apart, -12.0f};
        Pointer(platform::PointerAction::Down, onRight + out * 3.0f);
        // The end is 1.5 past the bottom fence along the line, so both fences have been crossed
        // before the finger stops.
        const glm::vec2 end = onBottom - out * 1.5f;
        for (int i = 1; i <= 10; ++i)
            Pointer(platform::PointerAction::Move,
                    onRight + out * 3.0f + (end - onRight - out * 3.0f) * (i / 10.0f));
        // Read while the finger is still down, because the flag is cleared again once the touch is
        // over.
        EXPECT_EQ(input->fenceBuilt, c.cuts) << c.apart;
        EXPECT_EQ(GameData::areaFilled > 0.0f, c.cuts) << c.apart;
        Pointer(platform::PointerAction::Up, end);
        Frames(2);
    }
}

TEST_F(GameSceneFixture, ASnappedStartCutsFromTheFence) {
    LoadLevel(1);
    // The press is 0.7 inside the left fence at x -8 and moves right, so the finger itself crosses
    // only the right fence. Without the snap there would be no second crossing and no cut.
    Drag({-7.3f, -6.0f}, {11.0f, -6.0f});
    ASSERT_EQ(RingSize(), 4u);
    const auto& ring = game::GameManager::Instance->levelCreator->fences;
    bool onTheCut = false;
    // The new border joins (-8, -6) and (8, -6) and may be stored in either direction, so the
    // inner abs accepts point1 at either end.
    for (const auto& fence : ring)
        onTheCut = onTheCut || (std::abs(fence->point1.y + 6.0f) < 1e-3f &&
                                std::abs(std::abs(fence->point1.x) - 8.0f) < 1e-3f);
    EXPECT_TRUE(onTheCut) << "the new border starts on the left fence, at the snapped point";
    EXPECT_GT(GameData::areaFilled, 0.0f);
}

TEST_F(GameSceneFixture, ALineDrawnOverAFishFollowsTheTouchRules) {
    struct Case {
        const char* what;
        int level;
        bool dontLose;
        // Expected: the input holds the rest of the touch; the level is lost.
        bool held;
        bool lost;
    };
    const Case cases[] = {
        {"level 1, the switch off: held for a fresh touch", 1, false, true, false},
        {"level 1, the switch on: no effect", 1, true, false, false},
        {"level 2, the switch off: lost", 2, false, false, true},
        {"level 2, the switch on: no effect", 2, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadLevel(c.level);
        game::RemoteConfigLoader::ABTestConfig.DontLoseWhenCuttingFish = c.dontLose;
        // Emptied so that the size checked further down counts this case's results alone.
        sdk->gamesFinished.clear();
        const int hitsBefore = HitSounds();
        game::FencePlaceholder* line = input->fencePlaceholder.get();
        ASSERT_NE(line, nullptr);
        ASSERT_GT(line->transform()->childCount(), 1);
        platform::Material& bar = line->mesh->material();
        platform::Material& glow = line->transform()
                                       ->GetChild(1)
                                       ->gameObject()
                                       ->GetComponent<platform::MeshRenderer>()
                                       ->material();
        // Copied before the touch, while both still have their own colours, to compare with once
        // the flashing ends.
        const platform::Color barColor = bar.color, glowColor = glow.color;

        // From left of the pool, level with the first fish, the finger runs over it: aimed each
        // frame at a point 0.4 above the fish and 1.5 past it, so the line crosses the fish's
        // body, not its centre. It stays down there.
        const game::Fish* fish = game::GameManager::Instance->levelCreator->fishes.at(0).get();
        // Reads the position anew at each call, so the aim stays right if the fish moves while the
        // line is drawn.
        const auto fishAt = [fish] {
            const glm::vec3 p = fish->transform()->position();
            return glm::vec2{p.x, p.y};
        };
        const glm::vec2 start{c.level == 1 ? -11.0f : -14.5f, fishAt().y + 0.4f};
        Pointer(platform::PointerAction::Down, start);
        glm::vec2 target{};
        // The target may shift from frame to frame, but the share of the way grows by a twelfth
        // each time, so the twelfth move lands on the target itself.
        for (int i = 1; i <= 12; ++i) {
            target = fishAt() + glm::vec2{1.5f, 0.4f};
            Pointer(platform::PointerAction::Move,
                    start + (target - start) * (static_cast<float>(i) / 12.0f));
        }
        Frames(2);

        // With the switch on, the fish is ignored on both levels; the level decides only what a
        // touch leads to.
        const bool touched = !c.dontLose;
        EXPECT_EQ(HitSounds() - hitsBefore, touched ? 1 : 0) << "the hit sound";
        EXPECT_EQ(input->waitForTutorial, c.held);
        EXPECT_EQ(input->fenceBuilt, c.held);
        // A held input has to stay enabled, because a disabled one ignores the finger and could
        // not notice the fresh touch.
        EXPECT_EQ(input->enabled(), !touched || c.held) << "a lost cut switches drawing off";
        EXPECT_EQ(GameData::state, c.lost ? GameState::LoseIntersect : GameState::Playing);
        ASSERT_EQ(sdk->gamesFinished.size(), c.lost ? 1u : 0u);
        if (c.lost) {
            EXPECT_FALSE(sdk->gamesFinished[0].won);
        }
        // The line that touched the fish flashes red, its glow with it.
        EXPECT_EQ(bar.color.g < 0.3f, touched) << "the bar";
        // The limit of 0.3 tells the two apart because a flash starts without green, while the
        // resting colours have at least that much, as the cases with the switch on check.
        EXPECT_EQ(glow.color.g < 0.3f, touched) << "the glow";
        // Level 1 explains itself: the HUD's tutorial bar comes in.
        platform::CanvasGroup* tutorialBar = game::GameCanvas::Instance->tutorialBar.get();
        ASSERT_NE(tutorialBar, nullptr);
        // Both are asked for, since a group can be active and still be fully transparent.
        const bool explained =
            tutorialBar->gameObject()->activeInHierarchy() && tutorialBar->alpha > 0.0f;
        EXPECT_EQ(explained, c.held) << "the tutorial bar";

        // On to the far side of the pool: only a line that touched no rule is cut.
        Pointer(platform::PointerAction::Move, start + (target - start) * 3.0f);
        // The finger went three times as far as the target: with level 1's fish at (0, 5) that is
        // x 26.5, far past the right fence at 8.
        EXPECT_EQ(GameData::areaFilled > 0.0f, c.dontLose) << "the cut";
        // Rules out only the wrong outcome, since a line that does cut could change the state in
        // other ways.
        EXPECT_NE(GameData::state, c.lost ? GameState::Playing : GameState::LoseIntersect);
        Pointer(platform::PointerAction::Up, start + (target - start) * 3.0f);
        Frames(2);
        if (c.held) {
            Pointer(platform::PointerAction::Down, {-11, -4});
            EXPECT_FALSE(input->waitForTutorial) << "a fresh touch ends the hold";
            EXPECT_EQ(bar.color, barColor) << "and the flashing";
            EXPECT_EQ(glow.color, glowColor);
            // One long move is enough: what counts is which fences the line from the start
            // crosses, not the number of steps.
            Pointer(platform::PointerAction::Move, {11, -4});
            EXPECT_GT(GameData::areaFilled, 0.0f) << "and draws again";
            Pointer(platform::PointerAction::Up, {11, -4});
            // Has to cover both the second's wait and the fade after it, since alpha is compared
            // with exactly zero.
            Seconds(2.1f);
            EXPECT_EQ(tutorialBar->alpha, 0.0f) << "the tutorial bar fades out after a second";
        }
    }
}

TEST_F(GameSceneFixture, AWinThrowsTheConfetti) {
    LoadLevel(1);
    platform::ParticleSystem* confetti = game::GameManager::Instance->winParticles.get();
    ASSERT_NE(confetti, nullptr);
    // Still at rest before the cuts, so whatever plays afterwards was started by them.
    EXPECT_FALSE(confetti->isPlaying());
    Drag({-11, -4}, {11, -4});
    Drag({-11, 1}, {11, 1});
    Drag({-5, 15}, {-5, -15});
    Drag({5, -15}, {5, 15});
    Drag({11, 10}, {-11, 10});
    // These are the five cuts of the first test, checked with no wait: the win is set by the time
    // the last drag returns.
    EXPECT_EQ(GameData::state, GameState::Win);
    EXPECT_TRUE(confetti->isPlaying());
    // Playing alone does not prove that anything was thrown, so a few frames pass before the
    // particles are counted.
    Frames(6);
    EXPECT_GT(confetti->particleCount(), 0);
}

TEST_F(GameSceneFixture, TheFirstTouchOverAControlNeitherStartsPlayNorDraws) {
    LoadLevel(1);
    auto* canvas = platform::Canvas::Create("HUD");
    auto* button = platform::RectTransform::Create("Button", canvas->rectTransform());
    button->SetSizeDelta({400, 400});
    button->gameObject()->AddComponent<platform::Image>();
    Frames(1);
    const glm::vec2 onButton = button->WorldRect().center();
    // Queued directly because the button's centre is already a screen point, while Pointer takes
    // points in the pool.
    platform::Input::QueuePointer(0, platform::PointerAction::Down, onButton);
    Frames(1);
    Pointer(platform::PointerAction::Move, {11, 0});
    Pointer(platform::PointerAction::Up, {11, 0});
    Frames(2);
    // The flag is false until a touch starts play and true from then on, so it does not mean that
    // a first touch is still awaited.
    EXPECT_FALSE(input->firstTouch) << "play not started";
    EXPECT_EQ(GameData::areaFilled, 0.0f);

    Drag({-11, -4}, {11, -4});
    EXPECT_TRUE(input->firstTouch);
    EXPECT_GT(GameData::areaFilled, 0.0f);
}

}  // namespace
}  // namespace input_test
