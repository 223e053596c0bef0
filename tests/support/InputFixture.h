#pragma once
// A pool reduced to what the input touches: a camera over the plane z = 0, a fence ring built
// from the real fence template (in a level creator, for the water test), the real placeholder,
// the input with its markers, and a finger that drags across world points of the touch plane.

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/flow/Main.h"
#include "game/input/InputManager.h"
#include "game/input/Tutorial.h"
#include "game/level/Fence.h"
#include "game/level/FencePlaceholder.h"
#include "game/level/LevelCreator.h"
#include "game/scenes/CoreTemplates.h"
#include "game/scenes/InputTemplates.h"
#include "game/scenes/LevelTemplates.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/Haptics.h"
#include "platform/tween/Tween.h"
#include "tests/support/CoreTestSupport.h"

namespace input_test {

/// Raises the shared per-frame hook, as Main does in the game.
class HookPump final : public platform::Behaviour {
  protected:
    void Update() override { game::Main::OnUpdate.Invoke(); }
};

/// One call of the input's cut handler.
struct CutCall {
    game::Fence* fence1 = nullptr;
    game::Fence* fence2 = nullptr;
    glm::vec3 point1{0.0f};
    glm::vec3 point2{0.0f};
};

class InputFixture : public ::testing::Test {
  protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    InputFixture() {
        platform::Screen::SetTargetSize(1080, 1920);
        game::RegisterSoundManagerTemplate();
        game::RegisterLevelTemplates();

        auto* eye = platform::GameObject::Create("Main Camera");
        eye->tag = "MainCamera";
        eye->transform()->SetPosition({0.0f, 0.0f, -50.0f});
        camera = eye->AddComponent<platform::Camera>();
        platform::GameObject::Create("Pump")->AddComponent<HookPump>();
        creator = platform::GameObject::Create("LevelCreator")->AddComponent<game::LevelCreator>();
    }
    ~InputFixture() override { platform::Tween::KillAll(); }

    /// The ring through these corners of the pool plane, one fence from each to the next.
    void Ring(std::span<const glm::vec2> corners) {
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const glm::vec2 a = corners[i];
            const glm::vec2 b = corners[(i + 1) % corners.size()];
            ring.push_back(MakeFence(a, b));
            creator->fences.emplace_back(ring.back());
        }
    }
    static game::Fence* MakeFence(glm::vec2 a, glm::vec2 b) {
        auto* go = platform::Instantiate(platform::Resources::Load(game::FENCE_TEMPLATE));
        auto* fence = go->GetComponent<game::Fence>();
        fence->SetPoints({a.x, a.y, 0.0f}, {b.x, b.y, 0.0f});
        return fence;
    }

    /// The input as the game scene has it, with cuts recorded; `cuts` answers each call.
    void MakeInput() {
        input = game::CreateInputManager();
        ASSERT_NE(input, nullptr);
        input->levelCreator = creator;
        input->connect = [this](game::Fence& a, game::Fence& b, game::FencePlaceholder& p) {
            calls.push_back({&a, &b, p.point1, p.point2});
            return cutsSucceed;
        };
        Frames(1);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(FRAME);
    }
    /// Screen pixels of a point (x, y) of the touch plane.
    glm::vec2 Screen(glm::vec2 world) const {
        const glm::vec3 s = camera->WorldToScreenPoint({world.x, world.y, -5.0f});
        return {s.x, s.y};
    }
    void Down(glm::vec2 world) { Pointer(platform::PointerAction::Down, world); }
    void Move(glm::vec2 world) { Pointer(platform::PointerAction::Move, world); }
    void Up(glm::vec2 world) { Pointer(platform::PointerAction::Up, world); }
    /// Down at `from`, `steps` moves reaching `to`, finger still down.
    void DragTo(glm::vec2 from, glm::vec2 to, int steps = 10) {
        Down(from);
        for (int i = 1; i <= steps; ++i)
            Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    }
    /// Lifts the finger: the frame of the lift still sees it (as ended), the next does not.
    void Lift(glm::vec2 world) {
        Up(world);
        Frames(1);
    }
    /// The whole drag, then the finger lifts and the input is idle again.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 10) {
        DragTo(from, to, steps);
        Lift(to);
        Frames(1);
    }

    bool Active(const platform::Ref<platform::GameObject>& go) const {
        return go && go->activeInHierarchy();
    }
    bool PlaceholderShown() const { return input->fencePlaceholder->gameObject()->activeSelf(); }
    static glm::vec2 XY(glm::vec3 p) { return {p.x, p.y}; }

    core_test::CleanGameState clean;
    platform::Engine engine;
    platform::Camera* camera = nullptr;
    game::LevelCreator* creator = nullptr;
    std::vector<game::Fence*> ring;
    game::InputManager* input = nullptr;
    std::vector<CutCall> calls;
    bool cutsSucceed = true;

  private:
    void Pointer(platform::PointerAction action, glm::vec2 world) {
        platform::Input::QueuePointer(0, action, Screen(world));
        Frames(1);
    }
};

}  // namespace input_test
