// The pool and its fences as they look. The pool is drawn in four layers over the same outline:
// the pool's floor under translucent water, the draining area of the last cut, and a white flash
// over everything when the outline changes. Shaders work per corner, so their looks are
// gradients across the pool in world space rather than textures.
//
// Every pool and fence of a game scene shares one water material and one fence material, so the
// level's colour scheme recolours them all at once, pools made later included.

#include "game/scenes/LevelTemplates.h"

#include <cmath>
#include <memory>

#include "game/level/Fence.h"
#include "game/level/FencePlaceholder.h"
#include "game/level/LevelSegment.h"
#include "game/quality/MeshSwitcher.h"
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

constexpr Color POOL_FLOOR = Color::Hex(0x0d3b66);
// The game's own water, and the fences' wood, before a colour scheme changes them.
constexpr Color WATER_DEEP = Color::Hex(0x0f4c8a);
constexpr Color WATER_SHALLOW = Color::Hex(0x1f86d0);
constexpr Color FENCE_UP_WOOD = Color::Hex(0xd08a4a);
constexpr Color FENCE_SIDE_WOOD = Color::Hex(0x7a4520);

// The faces of a fence bar, as the texture x of its strips.
constexpr float FENCE_FACE_DOWN = 0.0f;
constexpr float FENCE_FACE_FRONT = 0.1f;
constexpr float FENCE_FACE_LEFT = 0.3f;
constexpr float FENCE_FACE_UP = 0.5f;
constexpr float FENCE_FACE_RIGHT = 0.7f;
constexpr float FENCE_FACE_TOP = 0.9f;
constexpr Color LINE_WHITE = Color::Hex(0xffffff, 0.85f);
constexpr Color LINE_SHADOW = Color::Hex(0x0b3a66, 0.35f);
constexpr Color LINE_GLOW = Color::Hex(0xffffff, 0.3f);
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
constexpr int ORDER_PLACEHOLDER_UNDER = 19;
constexpr int ORDER_PLACEHOLDER = 20;
constexpr int ORDER_HAND = 21;

/// The water's colour at a world point: deeper towards the bottom of the pool, with slow
/// bands of light drifting across it.
Color WaterAt(glm::vec3 world, float alpha, Color deep, Color shallow) {
    const float depth = platform::Mathf::Clamp01((world.y + 18.0f) / 36.0f);
    Color c = Color::Lerp(deep, shallow, depth);
    const float t = platform::Time::time();
    const float shimmer = 0.05f * std::sin(t * 1.3f + world.x * 0.35f + world.y * 0.25f) +
                          0.03f * std::sin(t * 2.1f - world.x * 0.2f + world.y * 0.45f);
    c.r = platform::Mathf::Clamp01(c.r + shimmer * 0.6f);
    c.g = platform::Mathf::Clamp01(c.g + shimmer);
    c.b = platform::Mathf::Clamp01(c.b + shimmer * 0.8f);
    c.a = alpha;
    return c;
}

std::shared_ptr<platform::Material> GroundMaterial() {
    auto shader = std::make_shared<platform::Shader>();
    shader->name = "Level/Ground";
    // Corner colours are noise for the draining look; the floor itself is one colour.
    shader->vertex = [](const platform::Material& m, Color, glm::vec2, glm::vec3) {
        return m.color;
    };
    auto material = std::make_shared<platform::Material>(shader);
    material->name = "PoolFloor";
    material->color = POOL_FLOOR;
    return material;
}

platform::MaterialPtr& SharedWater() {
    static platform::MaterialPtr water;
    return water;
}

platform::MaterialPtr& SharedFence() {
    static platform::MaterialPtr fence;
    return fence;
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
    // random colour lets it drain a little sooner or later than its neighbours. The draining
    // water has the colours of the pool's water.
    std::weak_ptr<const platform::Material> water = SharedWaterMaterial();
    shader->vertex = [water](const platform::Material& m, Color corner, glm::vec2,
                             glm::vec3 world) {
        const float value = m.GetFloat(LevelSegment::DISSOLVE_PROPERTY, 1.0f);
        const float left = platform::Mathf::Clamp01((1.0f - value) * 2.0f);
        const float unevenness = 0.75f + 0.5f * corner.r;
        const float alpha = platform::Mathf::Clamp01(left * unevenness) * 0.9f;
        if (auto w = water.lock())
            return WaterAt(world, alpha, w->GetColor(WATER_DEEP_PROPERTY),
                           w->GetColor(WATER_SHALLOW_PROPERTY));
        return WaterAt(world, alpha, WATER_DEEP, WATER_SHALLOW);
    };
    auto material = std::make_shared<platform::Material>(shader);
    material->name = "Dissolve";
    material->SetFloat(LevelSegment::DISSOLVE_PROPERTY, 1.0f);
    return material;
}

/// A fence bar one unit long along local y, centred on the origin, `width` across: five strips
/// across it (the outer rims, the two sides, the upward face in the middle) over a wider rim of
/// the lower face. Each strip's texture x names its face for the fence shader.
///
/// The strips are cut into short pieces along the bar: the software renderer walks the bounding
/// box of every triangle, and a long thin triangle lying diagonally has a box hundreds of times
/// its own area. Pieces of a twelfth of the bar cost a twelfth of that.
platform::MeshPtr FenceBarMesh(float width) {
    constexpr int PIECES = 12;
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->name = "FenceBar";
    const auto strip = [&](float x0, float x1, float faceU, float z) {
        for (int i = 0; i < PIECES; ++i) {
            const float y0 = -0.5f + static_cast<float>(i) / PIECES;
            const float y1 = -0.5f + static_cast<float>(i + 1) / PIECES;
            const int base = static_cast<int>(mesh->vertices.size());
            mesh->vertices.insert(mesh->vertices.end(),
                                  {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}});
            mesh->uv.insert(mesh->uv.end(), {{faceU, 0}, {faceU, 0}, {faceU, 1}, {faceU, 1}});
            mesh->triangles.insert(mesh->triangles.end(),
                                   {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    };
    const float h = width * 0.5f;
    strip(-h * 1.25f, h * 1.25f, FENCE_FACE_DOWN, 0.01f);
    strip(-h, -h * 0.82f, FENCE_FACE_FRONT, 0.0f);
    strip(-h * 0.82f, -h * 0.45f, FENCE_FACE_LEFT, 0.0f);
    strip(-h * 0.45f, h * 0.45f, FENCE_FACE_UP, 0.0f);
    strip(h * 0.45f, h * 0.82f, FENCE_FACE_RIGHT, 0.0f);
    strip(h * 0.82f, h, FENCE_FACE_TOP, 0.0f);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

/// The fence bar at low quality: the upward face alone, in four pieces.
platform::MeshPtr PlainFenceBarMesh(float width) {
    constexpr int PIECES = 4;
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->name = "FenceBarPlain";
    const float h = width * 0.5f;
    for (int i = 0; i < PIECES; ++i) {
        const float y0 = -0.5f + static_cast<float>(i) / PIECES;
        const float y1 = -0.5f + static_cast<float>(i + 1) / PIECES;
        const int base = static_cast<int>(mesh->vertices.size());
        mesh->vertices.insert(mesh->vertices.end(),
                              {{-h, y0, 0.0f}, {h, y0, 0.0f}, {h, y1, 0.0f}, {-h, y1, 0.0f}});
        mesh->uv.insert(
            mesh->uv.end(),
            {{FENCE_FACE_UP, 0}, {FENCE_FACE_UP, 0}, {FENCE_FACE_UP, 1}, {FENCE_FACE_UP, 1}});
        mesh->triangles.insert(mesh->triangles.end(),
                               {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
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
    AddMeshLayer(water, SharedWaterMaterial(), ORDER_WATER);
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
    static const platform::MeshPtr barMesh = FenceBarMesh(BAR_WIDTH);
    static const platform::MeshPtr plainBarMesh = PlainFenceBarMesh(BAR_WIDTH);
    go->AddComponent<platform::MeshFilter>()->mesh = barMesh;
    go->AddComponent<MeshSwitcher>()->simplifiedMesh = plainBarMesh;
    auto* bar = go->AddComponent<platform::MeshRenderer>();
    bar->sharedMaterial = SharedFenceMaterial();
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
    // Under the bar, stretched with it: a shadow on the water (child 0) and a soft glow (child
    // 1), which flashes red with the bar when the line has touched a fish.
    const auto underlay = [go](const char* name, float width, platform::Color color,
                               glm::vec3 offset) {
        auto* child = platform::GameObject::Create(name, go->transform());
        child->transform()->SetLocalPosition(offset);
        child->AddComponent<platform::MeshFilter>()->mesh = BarMesh(width);
        auto* renderer = child->AddComponent<platform::MeshRenderer>();
        renderer->sharedMaterial = std::make_shared<platform::Material>();
        renderer->sharedMaterial->name = name;
        renderer->sharedMaterial->color = color;
        renderer->sortingOrder = ORDER_PLACEHOLDER_UNDER;
    };
    underlay("Shadow", BAR_WIDTH * 0.6f, LINE_SHADOW, {0.1f, 0.0f, 0.0f});
    underlay("Glow", BAR_WIDTH * 1.4f, LINE_GLOW, glm::vec3{0.0f});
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

platform::MaterialPtr MakeWaterMaterial(Color deep, Color shallow) {
    auto shader = std::make_shared<platform::Shader>();
    shader->name = "Level/Water";
    shader->vertex = [](const platform::Material& m, Color, glm::vec2, glm::vec3 world) {
        return WaterAt(world, m.color.a, m.GetColor(WATER_DEEP_PROPERTY),
                       m.GetColor(WATER_SHALLOW_PROPERTY));
    };
    auto material = std::make_shared<platform::Material>(shader);
    material->name = "Water";
    material->color = Color::White().WithAlpha(0.9f);
    material->SetColor(WATER_DEEP_PROPERTY, deep);
    material->SetColor(WATER_SHALLOW_PROPERTY, shallow);
    return material;
}

platform::MaterialPtr MakeFenceMaterial(Color up, Color sides) {
    auto shader = std::make_shared<platform::Shader>();
    shader->name = "Level/Fence";
    // The material's colour tints every face (the input flashes it red); each face has its own
    // colour value, and the lower face shows only as a dark rim around the bar. Every face is
    // opaque: a translucent one would make the software renderer blend the fences' whole batch.
    shader->vertex = [](const platform::Material& m, Color tint, glm::vec2 uv, glm::vec3) {
        const char* face = FENCE_COLOR_UP;
        float shade = 1.0f;
        if (uv.x < (FENCE_FACE_DOWN + FENCE_FACE_FRONT) / 2) {
            face = FENCE_COLOR_DOWN;
            shade = 0.55f;
        } else if (uv.x < (FENCE_FACE_FRONT + FENCE_FACE_LEFT) / 2) {
            face = FENCE_COLOR_FRONT;
            shade = 0.8f;
        } else if (uv.x < (FENCE_FACE_LEFT + FENCE_FACE_UP) / 2) {
            face = FENCE_COLOR_LEFT;
        } else if (uv.x > (FENCE_FACE_RIGHT + FENCE_FACE_TOP) / 2) {
            face = FENCE_COLOR_TOP;
            shade = 0.8f;
        } else if (uv.x > (FENCE_FACE_UP + FENCE_FACE_RIGHT) / 2) {
            face = FENCE_COLOR_RIGHT;
        }
        const Color c = m.GetColor(face);
        return Color{c.r * shade * tint.r, c.g * shade * tint.g, c.b * shade * tint.b,
                     c.a * tint.a};
    };
    auto material = std::make_shared<platform::Material>(shader);
    material->name = "Fence";
    material->color = Color::White();
    material->SetColor(FENCE_COLOR_UP, up);
    for (const char* side : {FENCE_COLOR_DOWN, FENCE_COLOR_FRONT, FENCE_COLOR_LEFT,
                             FENCE_COLOR_RIGHT, FENCE_COLOR_TOP})
        material->SetColor(side, sides);
    return material;
}

platform::MaterialPtr SharedWaterMaterial() {
    if (!SharedWater())
        SharedWater() = MakeWaterMaterial(WATER_DEEP, WATER_SHALLOW);
    return SharedWater();
}

platform::MaterialPtr SharedFenceMaterial() {
    if (!SharedFence())
        SharedFence() = MakeFenceMaterial(FENCE_UP_WOOD, FENCE_SIDE_WOOD);
    return SharedFence();
}

void ResetLevelMaterials() {
    SharedWater() = MakeWaterMaterial(WATER_DEEP, WATER_SHALLOW);
    SharedFence() = MakeFenceMaterial(FENCE_UP_WOOD, FENCE_SIDE_WOOD);
}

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
