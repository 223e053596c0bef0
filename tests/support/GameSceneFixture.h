/*
 * Drives the game's own start-up and scene code from a test, one fixed frame at a time. The
 * constructor puts screen, device and SDK settings in place before start-up, then LoadLevel loads
 * the scene and fills `input`. Gestures go from world points through the main camera to queued
 * screen events, and each event is followed by an engine step, so no frame runs between calls.
 */
#pragma once
// The real game scene, headless: start-up as the game does it, a scripted publisher SDK that
// closes adverts at once, and a finger that drags across world points of the touch plane.

#include <gtest/gtest.h>

#include <memory>

#include <glm/vec2.hpp>

#include "game/core/GameData.h"
#include "game/core/RemoteConfigLoader.h"
#include "game/flow/GameManager.h"
#include "game/flow/Main.h"
#include "game/input/InputManager.h"
#include "game/input/Tutorial.h"
#include "game/level/LevelCreator.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/StartUp.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/FakePublisherSdk.h"
#include "platform/services/Haptics.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "tests/support/CoreTestSupport.h"

namespace input_test {

class GameSceneFixture : public ::testing::Test {
  protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    GameSceneFixture() {
        platform::Log::SetStderrEnabled(false);
        platform::Screen::SetTargetSize(540, 960);
        platform::DeviceInfo::OverrideSystemMemoryMB(4096);
        sdk = std::make_shared<platform::FakePublisherSdk>(
            platform::FakePublisherSdk::Script{.interstitialShown = false});
        platform::PublisherSdk::SetInstance(sdk);
        game::RegisterScenes();
        game::StartUp();
    }
    // Runs before the members are destroyed, so the tweens end while the engine still exists.
    ~GameSceneFixture() override { platform::Tween::KillAll(); }

    /// Loads the game scene on the given level and runs its first frames.
    void LoadLevel(int level) {
        // Set before the load, so that the scene starts on this level.
        game::GameData::_level(level);
        platform::SceneManager::LoadScene("GameScene");
        Frames(3);
        input = game::InputManager::Instance.get();
        // A failed ASSERT leaves only LoadLevel; the calling test goes on unless it checks for the
        // failure.
        ASSERT_NE(input, nullptr);
        ASSERT_EQ(game::GameData::state, game::GameState::Playing);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(FRAME);
    }
    // The cast drops a part frame: 0.04 s is 2.4 frames and runs 2.
    void Seconds(float s) { Frames(static_cast<int>(s / FRAME)); }
    glm::vec2 Screen(glm::vec2 world) const {
        const glm::vec3 s = platform::Camera::main()->WorldToScreenPoint(
            {world.x, world.y, game::InputManager::TOUCH_PLANE_Z});
        return {s.x, s.y};
    }
    void Pointer(platform::PointerAction action, glm::vec2 world) {
        // One frame per event, so that a down, a move and an up are not handled in the same step.
        platform::Input::QueuePointer(0, action, Screen(world));
        Frames(1);
    }
    /// A whole drag: down, `steps` moves, up, and the input idle again.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 10) {
        Pointer(platform::PointerAction::Down, from);
        // With 4 steps from x = 0 to 2 the moves land on 0.5, 1, 1.5 and 2.
        for (int i = 1; i <= steps; ++i)
            Pointer(platform::PointerAction::Move,
                    from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        Pointer(platform::PointerAction::Up, to);
        Frames(2);
    }
    std::size_t RingSize() const {
        return game::GameManager::Instance->levelCreator->fences.size();
    }

    // Declared before the engine and so destroyed after it: the settings file outlives the engine.
    core_test::CleanGameState clean;
    platform::Engine engine;
    std::shared_ptr<platform::FakePublisherSdk> sdk;
    game::InputManager* input = nullptr;
};

}  // namespace input_test
