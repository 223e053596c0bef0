// The pool and its fences as they look. The pool is drawn in four layers over the same outline:
// sand under translucent water, the draining area of the last cut, and a white flash over
// everything when the outline changes. Shaders work per corner, so their looks are gradients
// across the pool in world space rather than textures.

#include "game/scenes/LevelTemplates.h"

#include <cmath>
#include <memory>

#include "game/level/Fence.h"
#include "game/level/FencePlaceholder.h"
#include "game/level/LevelSegment.h"
#include "game/scenes/FishTemplates.h"
#include "platform/base/Log.h"
#include "platform/base/Mathf.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Sprites.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace game {
namespace {

using platform::Color;

constexpr Color SAND = Color::Hex(0xf2dca6);
constexpr Color WATER_DEEP = Color::Hex(0x1f7fd6);
constexpr Color WATER_SHALLOW = Color::Hex(0x5fd3f0);
constexpr Color FENCE_WOOD = Color::Hex(0xb87333);
constexpr Color LINE_WHITE = Color::Hex(0xffffff, 0.85f);
constexpr float BAR_WIDTH = 0.45f;
constexpr float POLE_SCALE = 1.6f;  // 64-pixel post at 100 pixels a unit: about one unit
constexpr float HAND_SCALE = 2.4f;

// Sorting orders, back to front.
constexpr int ORDER_GROUND = 0;
constexpr int ORDER_WATER = 1;
constexpr int ORDER_DISSOLVE = 2;
constexpr int ORDER_OVERLAY = 3;
constexpr int ORDER_FENCE = 10;
constexpr int ORDER_POLE = 11;
constexpr int ORDER_PLACEHOLDER = 20;
constexpr int ORDER_HAND = 21;

/// The water's colour at a world point: deeper towards the bottom of the pool, with slow
/// bands of light drifting across it.
Color WaterAt(glm::vec3 world, float alpha) {
    const float depth = platform::Mathf::Clamp01((world.y + 18.0f) / 36.0f);
    Color c = Color::Lerp(WATER_DEEP, WATER_SHALLOW, depth);
    const float t = platform::Time::time();
    const float shimmer = 0.06f * std::sin(t * 1.3f + world.x * 0.35f + world.y * 0.25f) +
                          0.04f * std::sin(t * 2.1f - world.x * 0.2f + world.y * 0.45f);
    c.r = platform::Mathf::Clamp01(c.r + shimmer);
    c.g = platform::Mathf::Clamp01(c.g + shimmer);
    c.b = platform::Mathf::Clamp01(c.b + shimmer * 0.5f);
    c.a = alpha;
    return c;
}

std::shared_ptr<platform::Material> GroundMaterial() {
    auto shader = std::make_shared<platform::Shader>();
    shader->name = "Level/Ground";
    // Corner colours are noise for the draining look; the sand itself is one colour.
    shader->vertex = [](const platform::Material& m, Color, glm::vec2, glm::vec3) {
        return m.color;
    };
    auto material = std::make_shared<platform::Material>(shader);
    material->name = "Ground";
    material->color = SAND;
    return material;
}

std::shared_ptr<platform::Material> WaterMaterial() {
    auto shader = std::make_shared<platform::Shader>();
    shader->name = "Level/Water";
    shader->vertex = [](const platform::Material& m, Color, glm::vec2, glm::vec3 world) {
        return WaterAt(world, m.color.a);
    };
    auto material = std::make_shared<platform::Material>(shader);
    material->name = "Water";
    material->color = Color::White().WithAlpha(0.88f);
    return material;
}

std::shared_ptr<platform::Material> OverlayMaterial() {
    auto shader = std::make_shared<platform::Shader>();
    shader->name = "Level/Flash";
    shader->vertex = [](const platform::Material& m, Color, glm::vec2, glm::vec3) {
        return m.color;
    };
    auto material = std::make_shared<platform::Material>(shader);
    material->name = "Overlay";
    material->color = Color::White().WithAlpha(0.0f);
    return material;
}

std::shared_ptr<platform::Material> DissolveMaterial() {
    auto shader = std::make_shared<platform::Shader>();
    shader->name = "Level/Dissolve";
    // "_DissolveValue" 0.5 shows the drained water whole, 1 shows none of it. Each corner's
    // random colour lets it drain a little sooner or later than its neighbours.
    shader->vertex = [](const platform::Material& m, Color corner, glm::vec2, glm::vec3 world) {
        const float value = m.GetFloat(LevelSegment::DISSOLVE_PROPERTY, 1.0f);
        const float left = platform::Mathf::Clamp01((1.0f - value) * 2.0f);
        const float unevenness = 0.75f + 0.5f * corner.r;
        return WaterAt(world, platform::Mathf::Clamp01(left * unevenness) * 0.9f);
    };
    auto material = std::make_shared<platform::Material>(shader);
    material->name = "Dissolve";
    material->SetFloat(LevelSegment::DISSOLVE_PROPERTY, 1.0f);
    return material;
}

/// A bar one unit long along local y, centred on the origin.
platform::MeshPtr BarMesh(float width) {
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->name = "Bar";
    const float h = width * 0.5f;
    mesh->vertices = {{-h, -0.5f, 0.0f}, {h, -0.5f, 0.0f}, {h, 0.5f, 0.0f}, {-h, 0.5f, 0.0f}};
    mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

platform::MeshRenderer* AddMeshLayer(platform::GameObject* go, platform::MaterialPtr material,
                                     int order) {
    go->AddComponent<platform::MeshFilter>();
    auto* renderer = go->AddComponent<platform::MeshRenderer>();
    renderer->sharedMaterial = std::move(material);
    renderer->sortingOrder = order;
    return renderer;
}

platform::GameObject* BuildSegment(platform::Transform* parent) {
    auto* root = platform::GameObject::Create("LevelSegment", parent);
    auto* segment = root->AddComponent<LevelSegment>();

    auto* collider = root->AddComponent<platform::PolygonCollider2D>();
    collider->SetPointTestOnly(true);
    collider->SetPath({});
    segment->groundCollider2D = collider;

    auto* ground = platform::GameObject::Create("Ground", root->transform());
    AddMeshLayer(ground, GroundMaterial(), ORDER_GROUND);
    segment->meshFilter = ground->GetComponent<platform::MeshFilter>();

    auto* water = platform::GameObject::Create("Water", root->transform());
    AddMeshLayer(water, WaterMaterial(), ORDER_WATER);
    segment->meshFilterWater = water->GetComponent<platform::MeshFilter>();

    auto* dissolve = platform::GameObject::Create("DissolveArea", root->transform());
    segment->dissolveAreaRenderer = AddMeshLayer(dissolve, DissolveMaterial(), ORDER_DISSOLVE);
    segment->dissolveArea = dissolve->GetComponent<platform::MeshFilter>();

    auto* overlay = platform::GameObject::Create("BadArea", root->transform());
    segment->badAreaRenderer = AddMeshLayer(overlay, OverlayMaterial(), ORDER_OVERLAY);
    segment->badArea = overlay->GetComponent<platform::MeshFilter>();
    return root;
}

platform::GameObject* BuildPole(platform::Transform* parent) {
    auto* pole = platform::GameObject::Create("Pole", parent);
    auto* sprite = pole->AddComponent<platform::SpriteRenderer>();
    sprite->sprite = platform::Sprites::Load("sprites/pole.svg", 64, 64);
    sprite->sortingOrder = ORDER_POLE;
    pole->transform()->SetLocalScale(glm::vec3{POLE_SCALE, POLE_SCALE, 1.0f});
    return pole;
}

platform::GameObject* BuildFence(platform::Transform* parent) {
    auto* go = platform::GameObject::Create("Fence", parent);
    go->layer = LAYER_FENCE;
    auto* fence = go->AddComponent<Fence>();
    fence->pole_prefab = TemplateByName(POLE_TEMPLATE);
    go->AddComponent<platform::MeshFilter>()->mesh = BarMesh(BAR_WIDTH);
    auto* bar = go->AddComponent<platform::MeshRenderer>();
    bar->sharedMaterial = std::make_shared<platform::Material>();
    bar->sharedMaterial->name = "Fence";
    bar->sharedMaterial->color = FENCE_WOOD;
    bar->sortingOrder = ORDER_FENCE;
    fence->mesh = bar;
    // The collider is the bar: one unit along local y, stretched with the fence.
    go->AddComponent<platform::BoxCollider2D>()->SetSize({BAR_WIDTH, 1.0f});
    return go;
}

platform::GameObject* BuildFencePlaceholder(platform::Transform* parent) {
    auto* go = platform::GameObject::Create("FencePlaceholder", parent);
    auto* placeholder = go->AddComponent<FencePlaceholder>();
    placeholder->pole_prefab = TemplateByName(POLE_TEMPLATE);
    placeholder->pole_abtest_prefab = TemplateByName(POLE_TEMPLATE);
    go->AddComponent<platform::MeshFilter>()->mesh = BarMesh(BAR_WIDTH * 0.6f);
    auto* bar = go->AddComponent<platform::MeshRenderer>();
    bar->sharedMaterial = std::make_shared<platform::Material>();
    bar->sharedMaterial->name = "FencePlaceholder";
    bar->sharedMaterial->color = LINE_WHITE;
    bar->sortingOrder = ORDER_PLACEHOLDER;
    placeholder->mesh = bar;
    // The drawn line reaches the fish it passes over through a trigger the size of its bar.
    go->layer = LAYER_DRAWN_FENCE;
    ApplyFishLayerCollisions();
    auto* touch = go->AddComponent<platform::BoxCollider2D>();
    touch->SetSize({BAR_WIDTH * 0.6f, 1.0f});
    touch->SetTrigger(true);

    // The hands stand apart from the bar, which SetPoints stretches; the input moves them.
    const auto hand = [](const char* name) {
        auto* picture = platform::GameObject::Create(name);
        auto* sprite = picture->AddComponent<platform::SpriteRenderer>();
        sprite->sprite = platform::Sprites::Load("sprites/hand.svg", 128, 160);
        sprite->sortingOrder = ORDER_HAND;
        picture->transform()->SetLocalScale(glm::vec3{HAND_SCALE, HAND_SCALE, 1.0f});
        return picture;
    };
    placeholder->gestureDefault = hand("GestureDefault");
    placeholder->gestureABTest = hand("Gesture");
    return go;
}

}  // namespace

platform::Template TemplateByName(const std::string& name) {
    return {name, [name](platform::Transform* parent) -> platform::GameObject* {
                const platform::Template* t = platform::Resources::FindTemplate(name);
                if (!t || !*t) {
                    platform::Log::ErrorF("template '{}' is not registered", name);
                    return nullptr;
                }
                return t->build(parent);
            }};
}

void RegisterLevelTemplates() {
    platform::Resources::RegisterTemplate(LEVEL_SEGMENT_TEMPLATE, BuildSegment);
    platform::Resources::RegisterTemplate(FENCE_TEMPLATE, BuildFence);
    platform::Resources::RegisterTemplate(FENCE_PLACEHOLDER_TEMPLATE, BuildFencePlaceholder);
    platform::Resources::RegisterTemplate(POLE_TEMPLATE, BuildPole);
}

}  // namespace game
