// The scene "GameScene": the camera over the pool, the level builder and the game manager. The
// pool is built around the origin in the plane z = 0 and the cup waits below it near
// (0, -28, 0); the camera looks along +z from in front of the pool, far enough back that the
// widest outlines and the cup fit a portrait screen.

#include <string>

#include <fmt/format.h>

#include "game/actors/Cup.h"
#include "game/actors/GroundBackdrop.h"
#include "game/actors/LevelColors.h"
#include "game/actors/PoolDressing.h"
#include "game/actors/WaterEffectSurface.h"
#include "game/actors/WaterRipples.h"
#include "game/flow/GameManager.h"
#include "game/input/InputManager.h"
#include "game/level/FencePlaceholder.h"
#include "game/level/LevelCreator.h"
#include "game/quality/CameraFix.h"
#include "game/quality/SetInteractiveShaderEffects.h"
#include "game/scenes/BallTemplates.h"
#include "game/scenes/CheerUpTemplates.h"
#include "game/scenes/ChestRoomTemplates.h"
#include "game/scenes/DecorationTemplates.h"
#include "game/scenes/FishTemplates.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/HomeTemplates.h"
#include "game/scenes/InputTemplates.h"
#include "game/scenes/LevelSchemes.h"
#include "game/scenes/LevelTemplates.h"
#include "game/scenes/ScreenTemplates.h"
#include "game/scenes/WaterEffectTemplates.h"
#include "game/ui/GameCanvas.h"
#include "game/ui/HomeCanvas.h"
#include "game/ui/UIManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Sprites.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Image.h"

namespace game {
namespace {

// Far back with a narrow view, a little above the pool's centre: on a 9:16 screen the widest
// pools stay clear of the HUD's top bar with the cup whole below, and the wider 52 degrees that
// tall screens get (CameraFix) still holds them across a 9:21 screen.
constexpr glm::vec3 CAMERA_POSITION{0.0f, -4.0f, -74.0f};
constexpr float CAMERA_FIELD_OF_VIEW = 48.0f;
/// The win's confetti rises from the middle of the view, in front of the pool.
constexpr glm::vec3 WIN_PARTICLES_FROM_CAMERA{0.0f, -2.0f, 60.0f};
/// Over the pool, its fish and the falling balls.
constexpr int WIN_PARTICLES_ORDER = 40;
// The ground: a plane behind the pool plane, carried by the camera so that it fills the view
// wherever the view moves; drawn as the camera's clear colour (GroundBackdrop).
constexpr float GROUND_DISTANCE = 74.5f;
constexpr float GROUND_HALF_SIZE = 60.0f;
constexpr int ORDER_GROUND_PLANE = -10;
// The water's effect camera: a small texture over a square of 40 units around the view's centre,
// enough for the widest pools; the surface it lights is drawn just over the water.
constexpr int WATER_EFFECT_PIXELS = 64;
constexpr float WATER_EFFECT_HALF_SIZE = 20.0f;
constexpr int ORDER_WATER_EFFECT = 2;

platform::MeshPtr GroundMesh() {
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->name = "Ground";
    const float h = GROUND_HALF_SIZE;
    mesh->vertices = {{-h, -h, 0.0f}, {h, -h, 0.0f}, {h, h, 0.0f}, {-h, h, 0.0f}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

platform::Camera* BuildCamera() {
    auto* go = platform::GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    go->transform()->SetPosition(CAMERA_POSITION);
    auto* camera = go->AddComponent<platform::Camera>();
    camera->fieldOfView = CAMERA_FIELD_OF_VIEW;
    camera->backgroundColor = platform::Color::Hex(0x8fd18a);
    go->AddComponent<CameraFix>()->main = camera;
    camera->cullingMask &= ~(1u << LAYER_WATER_EFFECT);
    camera->cullingMask &= ~(1u << LAYER_SCREEN_PARTICLES);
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
    confetti->startSize = {0.6f, 1.1f};
    confetti->startColorMin = platform::Color::Hex(0xff5a6e);
    confetti->startColorMax = platform::Color::Hex(0xffd84a);
    confetti->gravityModifier = 1.6f;
    confetti->colorOverLifetimeEnd = platform::Color::Hex(0xffffff, 0.0f);
    confetti->simulationSpace = platform::SimulationSpace::World;
    confetti->sortingOrder = WIN_PARTICLES_ORDER;
    return confetti;
}

/// The effect camera that sees what stirs the water, the surface that shows it, and the rings
/// of each cut.
void BuildWaterEffects(platform::Camera* mainCamera, LevelCreator* creator) {
    auto rt = platform::RenderTexture::Create(WATER_EFFECT_PIXELS, WATER_EFFECT_PIXELS);
    rt->readable = true;
    auto* go = platform::GameObject::Create("WaterEffectCamera");
    go->transform()->SetPosition(mainCamera->transform()->position());
    auto* camera = go->AddComponent<platform::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = WATER_EFFECT_HALF_SIZE;
    camera->cullingMask = 1u << LAYER_WATER_EFFECT;
    camera->backgroundColor = platform::Color::Clear();
    camera->depth = -1.0f;
    camera->targetTexture = rt;
    auto* effects = go->AddComponent<SetInteractiveShaderEffects>();
    effects->rt = rt;
    effects->target = mainCamera->transform();

    auto* surfaceObject = platform::GameObject::Create("WaterEffectSurface");
    auto* filter = surfaceObject->AddComponent<platform::MeshFilter>();
    auto* renderer = surfaceObject->AddComponent<platform::MeshRenderer>();
    renderer->sharedMaterial = std::make_shared<platform::Material>();
    renderer->sortingOrder = ORDER_WATER_EFFECT;
    auto* surface = surfaceObject->AddComponent<WaterEffectSurface>();
    surface->levelCreator = creator;
    surface->meshFilter = filter;

    auto* ringsObject = platform::GameObject::Create("WaterRipples");
    ringsObject->layer = LAYER_WATER_EFFECT;
    auto* rings = ringsObject->AddComponent<platform::ParticleSystem>();
    rings->playOnAwake = false;
    rings->looping = false;
    rings->maxParticles = 40;
    rings->startLifetime = {1.1f, 1.4f};
    rings->startSpeed = {0.0f, 0.0f};
    rings->startSize = {1.5f, 2.0f};
    rings->sizeOverLifetimeStart = 0.6f;
    rings->sizeOverLifetimeEnd = 3.5f;
    rings->startColorMin = platform::Color::White();
    rings->startColorMax = platform::Color::White();
    rings->colorOverLifetimeEnd = platform::Color::Hex(0xffffff, 0.0f);
    rings->sprite = platform::Sprites::Ring(64, 12.0f);
    rings->simulationSpace = platform::SimulationSpace::World;
    auto* ripples = ringsObject->AddComponent<WaterRipples>();
    ripples->levelCreator = creator;
    ripples->rings = rings;
}

platform::MeshRenderer* BuildGround(platform::Camera* camera) {
    auto* go = platform::GameObject::Create("Ground", camera->transform());
    go->transform()->SetLocalPosition({0.0f, 0.0f, GROUND_DISTANCE});
    go->AddComponent<platform::MeshFilter>()->mesh = GroundMesh();
    auto* renderer = go->AddComponent<platform::MeshRenderer>();
    renderer->sharedMaterial = std::make_shared<platform::Material>();
    renderer->sharedMaterial->color = camera->backgroundColor;
    renderer->sortingOrder = ORDER_GROUND_PLANE;
    auto* backdrop = go->AddComponent<GroundBackdrop>();
    backdrop->camera = camera;
    backdrop->ground = renderer;
    return renderer;
}

void BuildLevelColors(platform::MeshRenderer* ground, platform::GameObject* cup) {
    auto* colors = platform::GameObject::Create("LevelColors")->AddComponent<LevelColors>();
    colors->levelSchemes = DefaultLevelSchemes();
    colors->bonusLevelScheme = BonusLevelScheme();
    colors->ground = ground;
    colors->water = SharedWaterMaterial();
    colors->fence = SharedFenceMaterial();
    if (cup) {
        for (const char* slide : {"SlideLeft/Picture", "SlideRight/Picture"})
            if (platform::Transform* t = cup->transform()->Find(slide))
                colors->slides.emplace_back(
                    t->gameObject()->GetComponent<platform::MeshRenderer>());
        if (platform::Transform* body = cup->transform()->Find("CupMesh"))
            if (auto* r = body->gameObject()->GetComponent<platform::MeshRenderer>())
                colors->cup = r->sharedMaterial;
    }
}

LevelCreator* BuildLevelCreator() {
    auto* go = platform::GameObject::Create("LevelCreator");
    auto* creator = go->AddComponent<LevelCreator>();
    creator->levelSegment_prefab = TemplateByName(LEVEL_SEGMENT_TEMPLATE);
    creator->fence_prefab = TemplateByName(FENCE_TEMPLATE);
    for (int skin = 0; skin < FISH_SKIN_COUNT; ++skin)
        creator->fish_prefabs.push_back(
            TemplateByName(fmt::format("{}{}", FISH_MOVING_TEMPLATE, skin)));
    for (int skin = 0; skin < FISH_STATIC_SKIN_COUNT; ++skin)
        creator->fish_static_prefabs.push_back(TemplateByName(FishStaticTemplate(skin)));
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
    manager->shopCanvas_prefab = TemplateByName(SHOP_CANVAS_TEMPLATE);
    manager->settingsCanvas_prefab = TemplateByName(SETTINGS_CANVAS_TEMPLATE);
    manager->leaderboardCanvas_prefab = TemplateByName(LEADERBOARD_CANVAS_TEMPLATE);
    platform::Image* gauge = nullptr;
    manager->gameCanvas = BuildGameCanvas(go->transform(), &gauge);
    creator->gauge = gauge;
    manager->homeCanvas = BuildHomeCanvas(go->transform());
    return manager;
}

void BuildGameScene() {
    ResetLevelMaterials();
    platform::Camera* camera = BuildCamera();
    platform::MeshRenderer* ground = BuildGround(camera);
    LevelCreator* creator = BuildLevelCreator();
    BuildWaterEffects(camera, creator);
    // The key manager wakes before the key row that listens to it.
    platform::Instantiate(TemplateByName(CHEST_ROOM_KEYS_MANAGER_TEMPLATE));
    BuildUIManager(creator);
    platform::Instantiate(TemplateByName(KEY_CANVAS_TEMPLATE));
    auto* manager = platform::GameObject::Create("GameManager")->AddComponent<GameManager>();
    manager->levelCreator = creator;
    manager->ground = ground->transform();
    manager->winParticles = BuildWinParticles(camera);
    auto* dressing = platform::GameObject::Create("PoolDressing")->AddComponent<PoolDressing>();
    dressing->levelCreator = creator;
    dressing->diamond_prefab = TemplateByName(DIAMOND_TEMPLATE);
    dressing->seed_prefab = TemplateByName(SEED_TEMPLATE);
    dressing->grass_prefabs = {TemplateByName(GRASS_BIG_TEMPLATE),
                               TemplateByName(GRASS_SMALL_TEMPLATE)};
    if (InputManager* input = CreateInputManager()) {
        platform::Ref<LevelCreator> cutter(creator);
        input->connect = [cutter](Fence& fence1, Fence& fence2, FencePlaceholder& placeholder) {
            return cutter && cutter->Connect(fence1, fence2, placeholder);
        };
    }
    manager->cup = PlaceCup();
    BuildLevelColors(ground, manager->cup ? manager->cup->gameObject() : nullptr);
}

}  // namespace

void RegisterGameScene() {
    RegisterLevelTemplates();
    RegisterDecorationTemplates();
    RegisterScreenTemplates();
    RegisterChestRoomTemplates();
    platform::SceneManager::RegisterScene("GameScene", BuildGameScene);
}

}  // namespace game
