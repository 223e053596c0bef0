// The scene "GameScene": the camera over the pool, the level builder and the game manager. The
// pool is built around the origin in the plane z = 0 and the cup waits below it near
// (0, -28, 0); the camera looks along +z from in front of the pool, far enough back that the
// widest outlines and the cup fit a portrait screen.

#include <string>

#include <fmt/format.h>

#include "game/actors/Cup.h"
#include "game/flow/GameManager.h"
#include "game/input/InputManager.h"
#include "game/level/FencePlaceholder.h"
#include "game/level/LevelCreator.h"
#include "game/scenes/BallTemplates.h"
#include "game/scenes/CheerUpTemplates.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/InputTemplates.h"
#include "game/scenes/LevelTemplates.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"

namespace game {
namespace {

constexpr glm::vec3 CAMERA_POSITION{0.0f, -7.0f, -52.0f};
constexpr float CAMERA_FIELD_OF_VIEW = 60.0f;
constexpr int FISH_SKIN_COUNT = 7;
/// The win's confetti rises from the middle of the view, in front of the pool.
constexpr glm::vec3 WIN_PARTICLES_FROM_CAMERA{0.0f, -2.0f, 40.0f};
/// Over the pool, its fish and the falling balls.
constexpr int WIN_PARTICLES_ORDER = 40;

platform::Camera* BuildCamera() {
    auto* go = platform::GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    go->transform()->SetPosition(CAMERA_POSITION);
    auto* camera = go->AddComponent<platform::Camera>();
    camera->fieldOfView = CAMERA_FIELD_OF_VIEW;
    camera->backgroundColor = platform::Color::Hex(0x8fd18a);
    return camera;
}

/// Confetti thrown up over the pool on a win. It rides with the camera, so it shows over
/// whichever pool the level ends on.
platform::ParticleSystem* BuildWinParticles(platform::Camera* camera) {
    auto* go = platform::GameObject::Create("WinParticles", camera->transform());
    go->transform()->SetLocalPosition(WIN_PARTICLES_FROM_CAMERA);
    auto* confetti = go->AddComponent<platform::ParticleSystem>();
    confetti->playOnAwake = false;
    confetti->looping = false;
    confetti->duration = 0.6f;
    confetti->bursts = {{0.0f, 90}, {0.25f, 60}};
    confetti->shape = platform::ParticleShape::Cone;
    confetti->coneAngle = 40.0f;
    confetti->radius = 6.0f;
    confetti->startSpeed = {14.0f, 24.0f};
    confetti->startLifetime = {1.8f, 2.6f};
    confetti->startSize = {0.5f, 0.9f};
    confetti->startColorMin = platform::Color::Hex(0xff5a6e);
    confetti->startColorMax = platform::Color::Hex(0xffd84a);
    confetti->gravityModifier = 1.6f;
    confetti->colorOverLifetimeEnd = platform::Color::Hex(0xffffff, 0.0f);
    confetti->simulationSpace = platform::SimulationSpace::World;
    confetti->sortingOrder = WIN_PARTICLES_ORDER;
    return confetti;
}

LevelCreator* BuildLevelCreator() {
    auto* go = platform::GameObject::Create("LevelCreator");
    auto* creator = go->AddComponent<LevelCreator>();
    creator->levelSegment_prefab = TemplateByName(LEVEL_SEGMENT_TEMPLATE);
    creator->fence_prefab = TemplateByName(FENCE_TEMPLATE);
    for (int skin = 0; skin < FISH_SKIN_COUNT; ++skin)
        creator->fish_prefabs.push_back(TemplateByName(fmt::format("Fish/Moving/{}", skin)));
    creator->fish_static_prefabs.push_back(TemplateByName("Fish/Static"));
    creator->fishToKeep_prefabs = TemplateByName("Fish/ToKeep");
    creator->fishToKeepStatic_prefabs = TemplateByName("Fish/ToKeepStatic");
    creator->fishToGetOut_prefabs = TemplateByName("Fish/ToGetOut");
    creator->good_prefabs = GoodCheerUpTemplates();
    creator->reallyGood_prefabs = ReallyGoodCheerUpTemplates();
    creator->ball_prefabs = LevelBallTemplates();
    creator->ballGem_prefab = TemplateByName(BALL_GEM_TEMPLATE);
    creator->placeholder_prefab = TemplateByName(BALL_MARKER_TEMPLATE);
    creator->key_prefab = TemplateByName(KEY_TEMPLATE);
    creator->ballSpawnedOnSavedFish_prefabs = {TemplateByName(BALL_TIMES2_TEMPLATE)};
    return creator;
}

void BuildGameScene() {
    platform::Camera* camera = BuildCamera();
    LevelCreator* creator = BuildLevelCreator();
    auto* manager = platform::GameObject::Create("GameManager")->AddComponent<GameManager>();
    manager->levelCreator = creator;
    manager->winParticles = BuildWinParticles(camera);
    if (InputManager* input = CreateInputManager()) {
        platform::Ref<LevelCreator> cutter(creator);
        input->connect = [cutter](Fence& fence1, Fence& fence2, FencePlaceholder& placeholder) {
            return cutter && cutter->Connect(fence1, fence2, placeholder);
        };
    }
    if (platform::GameObject* cup =
            platform::Instantiate(platform::Resources::Load(CUP_TEMPLATE))) {
        cup->transform()->SetPosition({0.0f, CUP_Y, 0.0f});
        manager->cup = cup->GetComponent<Cup>();
    }
}

}  // namespace

void RegisterGameScene() {
    RegisterLevelTemplates();
    platform::SceneManager::RegisterScene("GameScene", BuildGameScene);
}

}  // namespace game
