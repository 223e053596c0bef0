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
#include "game/scenes/ScreenTemplates.h"
#include "game/ui/GameCanvas.h"
#include "game/ui/HomeCanvas.h"
#include "game/ui/UIManager.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Image.h"

namespace game {
namespace {

constexpr glm::vec3 CAMERA_POSITION{0.0f, -7.0f, -52.0f};
constexpr float CAMERA_FIELD_OF_VIEW = 60.0f;
constexpr int FISH_SKIN_COUNT = 7;

void BuildCamera() {
    auto* go = platform::GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    go->transform()->SetPosition(CAMERA_POSITION);
    auto* camera = go->AddComponent<platform::Camera>();
    camera->fieldOfView = CAMERA_FIELD_OF_VIEW;
    camera->backgroundColor = platform::Color::Hex(0x8fd18a);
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

/// The screen manager with the HUD, the home screen and the templates of every other screen.
UIManager* BuildUIManager(LevelCreator* creator) {
    auto* go = platform::GameObject::Create("UIManager");
    auto* manager = go->AddComponent<UIManager>();
    manager->reachabilityChecker = go->AddComponent<platform::ReachabilityChecker>();
    manager->shadowCanvas_prefab = TemplateByName(SHADOW_CANVAS_TEMPLATE);
    manager->loseCanvas_prefab = TemplateByName(LOSE_CANVAS_TEMPLATE);
    manager->winCanvas_prefab = TemplateByName(WIN_CANVAS_TEMPLATE);
    manager->noInternetCanvas_prefab = TemplateByName(NO_INTERNET_CANVAS_TEMPLATE);
    manager->errorCanvas_prefab = TemplateByName(ERROR_CANVAS_TEMPLATE);
    manager->pauseCanvas_prefab = TemplateByName(PAUSE_CANVAS_TEMPLATE);
    platform::Image* gauge = nullptr;
    manager->gameCanvas = BuildGameCanvas(go->transform(), &gauge);
    creator->gauge = gauge;
    manager->homeCanvas = BuildHomeCanvas(go->transform());
    return manager;
}

void BuildGameScene() {
    BuildCamera();
    LevelCreator* creator = BuildLevelCreator();
    BuildUIManager(creator);
    auto* manager = platform::GameObject::Create("GameManager")->AddComponent<GameManager>();
    manager->levelCreator = creator;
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
    RegisterScreenTemplates();
    platform::SceneManager::RegisterScene("GameScene", BuildGameScene);
}

}  // namespace game
