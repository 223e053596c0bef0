#pragma once
// A scene reduced to the cup and the balls: an engine under the virtual clock, clean game and
// physics state, the real ball and cup templates, the cup standing where the game scene puts it
// and reachable through GameManager::Instance (whose own start-up never runs here), and the
// sound manager, whose plays and haptic pulses the tests read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actors/Ball.h"
#include "game/actors/Cup.h"
#include "game/core/GameData.h"
#include "game/flow/GameManager.h"
#include "game/scenes/BallTemplates.h"
#include "game/scenes/CoreTemplates.h"
#include "platform/audio/Audio.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/Haptics.h"
#include "platform/services/ObjectPool.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "tests/support/CoreTestSupport.h"

namespace ball_test {

class BallFixture : public ::testing::Test {
  protected:
    static constexpr float STEP = 0.02f;

    BallFixture() {
        platform::Haptics::SetEnabled(true);
        platform::Haptics::SetRumbleEnabled(false);
        game::RegisterSoundManagerTemplate();
        game::RegisterBallTemplates();
    }

    /// The cup at (0, CUP_Y, 0), started; GameManager::Instance points at it.
    game::Cup* MakeCup() {
        platform::GameObject* go = platform::Instantiate(game::CUP_TEMPLATE);
        go->transform()->SetPosition({0.0f, game::CUP_Y, 0.0f});
        cup = go->GetComponent<game::Cup>();
        auto* manager =
            platform::GameObject::Create("GameManager")->AddComponent<game::GameManager>();
        manager->SetEnabled(false);  // its level start stays out of these tests
        manager->cup = cup;
        engine.Step(0.0f);
        return cup;
    }

    /// A floating ball of a registered template at a world point.
    template <class T = game::Ball>
    T* Make(const char* templateName, glm::vec3 at = {0.0f, 0.0f, 0.0f}) {
        platform::GameObject* go = platform::Instantiate(platform::Resources::Load(templateName),
                                                         at, glm::quat{1, 0, 0, 0});
        return go ? go->GetComponent<T>() : nullptr;
    }

    /// A released ball of any value that reaches the cup's trigger in the next physics step.
    game::Ball* Drop(std::int32_t value, bool gem = false) {
        game::Ball* ball = Make(game::BALL_PLUS1_TEMPLATE, MouthPoint());
        ball->value = value;
        if (gem)
            ball->ShowAsGem();
        ball->OutOfBorder();
        return ball;
    }

    glm::vec3 MouthPoint() const { return {0.0f, game::CUP_Y, 0.0f}; }

    /// Advances the game by whole physics steps.
    void Run(float seconds) {
        const int steps = static_cast<int>(seconds / STEP + 0.5f);
        for (int i = 0; i < steps; ++i)
            engine.Step(STEP);
    }

    static int Pulses() { return static_cast<int>(platform::Haptics::PulsesForTests().size()); }
    /// One-shot clip names played since the last call.
    static std::vector<std::string> TakeSounds() {
        std::vector<std::string> names;
        for (const auto& r : platform::Audio::PlayedForTests())
            names.push_back(r.clipName);
        platform::Audio::ResetForTests();
        return names;
    }

    core_test::CleanGameState clean;
    platform::Engine engine;
    game::Cup* cup = nullptr;
};

}  // namespace ball_test
