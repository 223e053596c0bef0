// The diamond is a faceted mesh rather than a sprite, so that its spin about the up axis shows in
// perspective (a sprite is always drawn flat to the screen). It sits on the cup's layer, the one
// layer released balls meet, with a trigger that the falling balls of a cut pass through. Seeds
// meet the same balls; grass only stands there, turned to the camera.

#include "game/scenes/DecorationTemplates.h"

#include "game/actors/AutoKill.h"
#include "game/actors/BillboardObject.h"
#include "game/actors/Diamond.h"
#include "game/actors/PlantSeed.h"
#include "game/scenes/BallTemplates.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Sprites.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace game {
namespace {

using platform::Color;
using platform::GameObject;

// Over the water and the markers, under the fences.
constexpr int ORDER_DECOR = 6;
// Above ORDER_DECOR, so a gem is drawn over any seed or grass it overlaps, and its burst over them
// all.
constexpr int ORDER_DIAMOND = 9;
constexpr int ORDER_DIAMOND_BURST = 30;

// Five triangles around the point mid: three form the crown, from y = 0.15 up to 0.5, and two the
// pavilion, down to the tip at -0.8. Every vertex lies at z = 0, so the facets come from the blend
// of corner colours and not from depth. A point keeps the same colour in each triangle that uses
// it, which hides the joins.
platform::MeshPtr DiamondMesh() {
    auto m = std::make_shared<platform::Mesh>();
    m->name = "Diamond";
    const Color crownLight = Color::Hex(0xd8fbff), crown = Color::Hex(0x7ae8ff);
    const Color girdle = Color::Hex(0x22c7ee), pavilion = Color::Hex(0x0e7fae);
    // Appends three new vertices and their colours in step, so one index fits both arrays. The
    // base is read before the insert: the third triangle gets 6, 7, 8. Corners must be given in
    // the same turning direction each time, clockwise here, or the recalculated normals would
    // point opposite ways.
    const auto tri = [&](glm::vec2 a, Color ca, glm::vec2 b, Color cb, glm::vec2 c, Color cc) {
        const int base = static_cast<int>(m->vertices.size());
        m->vertices.insert(m->vertices.end(), {{a, 0.0f}, {b, 0.0f}, {c, 0.0f}});
        m->colors.insert(m->colors.end(), {ca, cb, cc});
        m->triangles.insert(m->triangles.end(), {base, base + 1, base + 2});
    };
    const glm::vec2 g0{-0.8f, 0.15f}, g1{0.8f, 0.15f}, t0{-0.42f, 0.5f}, t1{0.42f, 0.5f};
    const glm::vec2 mid{0.0f, 0.15f}, tip{0.0f, -0.8f};
    tri(g0, girdle, t0, crownLight, mid, crown);
    tri(t0, crownLight, t1, crownLight, mid, crown);
    tri(mid, crown, t1, crownLight, g1, girdle);
    tri(g0, girdle, mid, crown, tip, pavilion);
    tri(mid, crown, g1, girdle, tip, pavilion);
    m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

GameObject* BuildDiamond(platform::Transform* parent) {
    GameObject* root = GameObject::Create("Diamond", parent);
    root->layer = LAYER_CUP;
    auto* diamond = root->AddComponent<Diamond>();
    auto* trigger = root->AddComponent<platform::CircleCollider2D>();
    // Encloses the whole outline: the farthest corners, g0 and g1, are about 0.81 from the centre.
    trigger->SetRadius(0.9f);
    trigger->SetTrigger(true);
    diamond->collider = trigger;

    root->AddComponent<platform::MeshFilter>()->mesh = DiamondMesh();
    auto* renderer = root->AddComponent<platform::MeshRenderer>();
    // Mesh and material are made anew for each diamond, so changing one gem's material leaves the
    // others as they are.
    renderer->sharedMaterial = std::make_shared<platform::Material>();
    renderer->sortingOrder = ORDER_DIAMOND;
    diamond->meshRenderer = renderer;

    GameObject* burst = GameObject::Create("Burst", root->transform());
    auto* p = burst->AddComponent<platform::ParticleSystem>();
    // The burst stays silent after the build until it is played through diamond->particles, then
    // emits its 18 particles at once and does not repeat.
    p->playOnAwake = false;
    p->looping = false;
    p->duration = 0.3f;
    p->bursts = {{0.0f, 18}};
    p->startColorMin = Color::Hex(0x9ff3ff);
    p->startColorMax = Color::Hex(0xffffff);
    p->startSize = {0.2f, 0.4f};
    p->startSpeed = {3.0f, 7.0f};
    p->startLifetime = {0.5f, 0.9f};
    p->colorOverLifetimeEnd = Color::Hex(0xffffff, 0.0f);
    p->sizeOverLifetimeEnd = 0.3f;
    p->radius = 0.3f;
    // Particles already emitted stay in world space, so they do not turn or move with the gem,
    // which is the burst's parent.
    p->simulationSpace = platform::SimulationSpace::World;
    p->sortingOrder = ORDER_DIAMOND_BURST;
    diamond->particles = p;
    return root;
}

// Shared base of seeds and grass. It adds no collider and sets no layer, so a picture that must
// meet balls gets both from its own builder, as BuildSeed does.
GameObject* BuildPicture(platform::Transform* parent, const char* name, const char* svg, int pixels,
                         float worldSize) {
    GameObject* go = GameObject::Create(name, parent);
    auto* sprite = go->AddComponent<platform::SpriteRenderer>();
    sprite->sprite = platform::Sprites::Load(svg, pixels, pixels);
    sprite->sortingOrder = ORDER_DECOR;
    // Makes the picture worldSize units wide whatever its pixel size, counting 100 pixels to a
    // unit. For the seed, 0.9 * 100 / 64 is about 1.41, and 0.64 units times that gives 0.9.
    // Raising pixels therefore sharpens the picture without enlarging it.
    const float scale = worldSize * 100.0f / static_cast<float>(pixels);
    go->transform()->SetLocalScale({scale, scale, 1.0f});
    go->AddComponent<BillboardObject>();
    go->AddComponent<AutoKill>();
    return go;
}

GameObject* BuildSeed(platform::Transform* parent) {
    GameObject* go = BuildPicture(parent, "Seed", "sprites/seed.svg", 64, 0.9f);
    go->layer = LAYER_CUP;
    go->AddComponent<PlantSeed>();
    auto* trigger = go->AddComponent<platform::CircleCollider2D>();
    trigger->SetRadius(0.45f);
    trigger->SetTrigger(true);
    return go;
}

}  // namespace

void RegisterDecorationTemplates() {
    platform::Resources::RegisterTemplate(DIAMOND_TEMPLATE, BuildDiamond);
    platform::Resources::RegisterTemplate(SEED_TEMPLATE, BuildSeed);
    // The lambdas adapt BuildPicture to the builder signature, which takes only a parent; they
    // capture nothing, so the templates depend on no outside state.
    platform::Resources::RegisterTemplate(GRASS_BIG_TEMPLATE, [](platform::Transform* parent) {
        return BuildPicture(parent, "GrassBig", "sprites/grass_big.svg", 128, 2.2f);
    });
    platform::Resources::RegisterTemplate(GRASS_SMALL_TEMPLATE, [](platform::Transform* parent) {
        return BuildPicture(parent, "GrassSmall", "sprites/grass_small.svg", 96, 1.5f);
    });
}

}  // namespace game
