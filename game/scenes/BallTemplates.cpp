// The balls and the cup as they look and collide.
//
// Ball templates: a root with the Ball, its rigid body (off while floating) and its circle on
// LAYER_BALL; "InWater" is the floating look (the ball a little sunk into the water, with a
// ripple ring), "Out" the bright look of a released ball, drawn over the pool and its fences,
// "Shadow" a soft disc under a released special ball. The ordinary pooled ball carries only
// what it needs while falling: it never floats (a marker stands for it until it is released).
//
// Cup: a bucket seen from the side, 10 units across its mouth, standing at CUP_Y. Two slides
// reach from beyond the screen's edges down over the cup's rim, so that whatever falls from the
// pool lands in the mouth, where the cup's trigger catches it. The drain lies far below and
// takes away anything that got past.

#include "game/scenes/BallTemplates.h"

#include <memory>
#include <vector>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "game/actors/Ball.h"
#include "game/actors/BallDrain.h"
#include "game/actors/BallMystery.h"
#include "game/actors/Cup.h"
#include "game/audio/SoundManager.h"
#include "game/audio/SoundRecipes.h"
#include "game/meta/KeyCollectable.h"
#include "game/quality/MeshSwitcher.h"
#include "game/scenes/LevelTemplates.h"
#include "platform/anim/Animator.h"
#include "platform/base/Mathf.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Sprites.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TransformTweens.h"

namespace game {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Transform;

// Sorting orders: markers and floating balls sit on the water under the fish (7 and up) and
// the fences (10, 11); falling balls pass over everything in the pool, and into the cup.
constexpr int ORDER_MARKER = 4;
constexpr int ORDER_RIPPLE = 5;
constexpr int ORDER_IN_WATER = 6;
constexpr int ORDER_SLIDE = 12;
constexpr int ORDER_SHADOW = 14;
constexpr int ORDER_OUT = 15;
constexpr int ORDER_CUP = 16;
constexpr int ORDER_CUP_EFFECTS = 17;
constexpr int ORDER_KEY = 18;
constexpr int ORDER_LABEL = 30;

// A ball's picture: the disc fills 112 of the SVG's 128 pixels.
constexpr int BALL_PIXELS = 48;
constexpr float BALL_DISC_SHARE = 112.0f / 128.0f;
constexpr float BALL_PIXELS_PER_UNIT = BALL_PIXELS * BALL_DISC_SHARE / (2.0f * BALL_RADIUS);
constexpr int MARKER_PIXELS = 32;
constexpr float MARKER_SIZE = 0.55f;

constexpr Color WATER_TINT = Color::Hex(0xd8eefc);
constexpr Color RIPPLE = Color::Hex(0xffffff, 0.45f);
constexpr Color SHADOW = Color::Hex(0x0b2540, 0.28f);
constexpr Color MARKER = Color::Hex(0xffffff, 0.85f);
constexpr Color GLINT = Color::Hex(0xfffbe0);
constexpr Color DROP = Color::Hex(0xc8ecff);
constexpr Color GEM_UNDER_WATER = Color::Hex(0xa8dcf0, 0.8f);
// The cup is shaded in greys; its material's colour (a level's colour scheme) gives it its hue.
constexpr Color CUP_BODY_TOP = Color::Hex(0xffffff);
constexpr Color CUP_BODY_BOTTOM = Color::Hex(0xc2c2c2);
constexpr Color CUP_RIM_LIGHT = Color::Hex(0xffffff);
constexpr Color CUP_INSIDE = Color::Hex(0x5a5a5a);
constexpr Color CUP_COLOR = Color::Hex(0xff8c2e);
constexpr Color SLIDE = Color::Hex(0xf8f9fa);
constexpr Color SLIDE_EDGE = Color::Hex(0xadb5bd);
constexpr Color GAUGE_BACK = Color::Hex(0x212529, 0.55f);
constexpr Color GAUGE_FILL = Color::Hex(0x51cf66);

/// Tints of the ordinary ball: pale enough that the coloured special balls stand out.
const std::vector<Color>& PlainTints() {
    static const std::vector<Color> tints{Color::White(),       Color::Hex(0xffd6e0),
                                          Color::Hex(0xfff1b8), Color::Hex(0xc8f7dc),
                                          Color::Hex(0xcfe6ff), Color::Hex(0xffe0c2)};
    return tints;
}

/// A round picture drawn upright at any turn (the renderer's fast path).
platform::SpritePtr RoundSprite(const std::string& path, int pixels, float pixelsPerUnit) {
    platform::SpritePtr loaded = platform::Sprites::Load(path, pixels, pixels);
    if (!loaded)
        return nullptr;
    auto round = std::make_shared<platform::Sprite>(*loaded);
    round->radial = true;
    round->pixelsPerUnit = pixelsPerUnit;
    return round;
}

platform::SpritePtr ShadowSprite() {
    platform::SpritePtr disc = platform::Sprites::Circle(BALL_PIXELS);
    if (!disc)
        return nullptr;
    auto s = std::make_shared<platform::Sprite>(*disc);
    s->radial = true;
    s->pixelsPerUnit = BALL_PIXELS / (2.0f * BALL_RADIUS);
    return s;
}

platform::SpritePtr BallSprite(const std::string& kind) {
    return RoundSprite("sprites/balls/" + kind + ".svg", BALL_PIXELS, BALL_PIXELS_PER_UNIT);
}

GameObject* Child(const char* name, Transform* parent, glm::vec3 position = glm::vec3{0.0f}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    return go;
}

platform::SpriteRenderer* AddSprite(GameObject* go, platform::SpritePtr sprite, int order,
                                    Color color = Color::White()) {
    auto* r = go->AddComponent<platform::SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->sortingOrder = order;
    r->color = color;
    return r;
}

platform::ParticleSystem* AddBurst(GameObject* go, int count, Color a, Color b, float size,
                                   float speed, float life, int order) {
    auto* p = go->AddComponent<platform::ParticleSystem>();
    p->playOnAwake = false;
    p->looping = false;
    p->duration = 0.3f;
    p->bursts = {{0.0f, count}};
    p->startColorMin = a;
    p->startColorMax = b;
    p->startSize = {size * 0.6f, size};
    p->startSpeed = {speed * 0.5f, speed};
    p->startLifetime = {life * 0.7f, life};
    p->colorOverLifetimeEnd = Color::Hex(0xffffff, 0.0f);
    p->sizeOverLifetimeEnd = 0.4f;
    p->radius = 0.2f;
    p->simulationSpace = platform::SimulationSpace::World;
    p->sortingOrder = order;
    return p;
}

/// The root every ball shares: the Ball (or a derived kind), its body and its circle.
template <class BallType>
BallType* BallRoot(GameObject* root, std::int32_t value) {
    ApplyBallLayerCollisions();
    root->layer = LAYER_BALL;
    auto* ball = root->AddComponent<BallType>();
    ball->value = value;
    auto* body = root->AddComponent<platform::Rigidbody2D>();
    body->SetSimulated(false);
    auto* circle = root->AddComponent<platform::CircleCollider2D>();
    circle->SetRadius(BALL_RADIUS);
    ball->rigidbody2D = body;
    ball->collider = circle;
    ball->laneLayers = BALL_LANE_LAYERS;
    return ball;
}

/// The looks of a ball that floats before it falls: sunk in the water, released, its shadow,
/// release drops and, for multipliers, the glint.
void AddFloatingLooks(Ball* ball, const std::string& kind) {
    Transform* root = ball->transform();
    platform::SpritePtr picture = BallSprite(kind);

    GameObject* inWater = Child("InWater", root);
    ball->mesh = AddSprite(inWater, picture, ORDER_IN_WATER, WATER_TINT);
    GameObject* ripple = Child("Ripple", inWater->transform());
    ripple->transform()->SetLocalScale(glm::vec3{1.0f});
    AddSprite(ripple,
              RoundSprite("sprites/balls/marker.svg", MARKER_PIXELS * 2,
                          MARKER_PIXELS * 2 / (2.4f * BALL_RADIUS)),
              ORDER_RIPPLE, RIPPLE);
    ball->ballInWater = inWater;

    GameObject* out = Child("Out", root);
    AddSprite(out, picture, ORDER_OUT);
    out->SetActive(false);
    ball->BallOut = out;
    ball->materials = {Color::White()};

    GameObject* shadow = Child("Shadow", root, {0.12f, -0.14f, 0.05f});
    AddSprite(shadow, ShadowSprite(), ORDER_SHADOW, SHADOW);
    shadow->SetActive(false);
    ball->shadow = shadow;

    ball->particles =
        AddBurst(Child("Drops", root), 8, DROP, Color::White(), 0.22f, 2.5f, 0.5f, ORDER_OUT);
    if (ball->value >= 2)
        ball->highlightParticles = AddBurst(Child("Glint", root, {-0.12f, 0.12f, -0.05f}), 5, GLINT,
                                            Color::White(), 0.16f, 0.8f, 0.6f, ORDER_OUT);
}

GameObject* BuildPlain(Transform* parent) {
    GameObject* root = GameObject::Create("Ball", parent);
    Ball* ball = BallRoot<Ball>(root, 1);
    ball->isNormal = true;
    GameObject* out = Child("Out", root->transform());
    ball->mesh = AddSprite(out, BallSprite("plain"), ORDER_OUT);
    out->SetActive(false);
    ball->BallOut = out;
    ball->materials = PlainTints();
    return root;
}

/// A ball that floats in the pool before it falls: "+1", the multipliers, the divider.
platform::Template FloatingBall(const char* name, const char* kind, std::int32_t value) {
    return {name, [kind, value](Transform* parent) {
                GameObject* root = GameObject::Create("Ball", parent);
                AddFloatingLooks(BallRoot<Ball>(root, value), kind);
                return root;
            }};
}

GameObject* BuildMystery(Transform* parent) {
    GameObject* root = GameObject::Create("BallMystery", parent);
    auto* ball = BallRoot<BallMystery>(root, 1);
    AddFloatingLooks(ball, "mystery");
    // Mostly a small gain, sometimes a loss, rarely the big multiplier.
    ball->ball_prefabs = {TemplateByName(BALL_PLUS1_TEMPLATE), TemplateByName(BALL_TIMES2_TEMPLATE),
                          TemplateByName(BALL_DIVIDE2_TEMPLATE),
                          TemplateByName(BALL_TIMES3_TEMPLATE)};
    ball->changeParticles = AddBurst(Child("Change", root->transform()), 14, Color::Hex(0xd7a6f0),
                                     Color::White(), 0.3f, 4.0f, 0.6f, ORDER_CUP_EFFECTS);
    return root;
}

GameObject* BuildGem(Transform* parent) {
    GameObject* root = GameObject::Create("BallGem", parent);
    Ball* ball = BallRoot<Ball>(root, 1);
    AddFloatingLooks(ball, "plain");
    ball->materials = PlainTints();

    GameObject* gem = Child("Gem", root->transform());
    ball->gemObject = gem;
    ball->gemMesh = AddSprite(gem, BallSprite("gem"), ORDER_OUT);
    ball->gemUnderWaterMaterial = GEM_UNDER_WATER;
    ball->gemClassicMaterial = Color::White();
    ball->gemHighlightParticles =
        AddBurst(Child("GemGlint", root->transform(), {-0.1f, 0.1f, 0}), 4, GLINT,
                 Color::Hex(0x9ff3ff), 0.16f, 0.6f, 0.7f, ORDER_OUT);
    ball->gemHighlightParticles->looping = true;
    ball->gemHighlightParticles->duration = 1.6f;
    ball->gemParticlePop = AddBurst(Child("GemPop", root->transform()), 16, Color::Hex(0x3ee0ff),
                                    Color::White(), 0.3f, 5.0f, 0.6f, ORDER_CUP_EFFECTS);
    ball->gemCountPrefab = TemplateByName(BALL_GEM_COUNT_TEMPLATE);
    return root;
}

GameObject* BuildMarker(Transform* parent) {
    GameObject* go = GameObject::Create("Marker", parent);
    AddSprite(go,
              RoundSprite("sprites/balls/marker.svg", MARKER_PIXELS, MARKER_PIXELS / MARKER_SIZE),
              ORDER_MARKER, MARKER);
    return go;
}

/// "+1" and a gem that rise from the cup and fade away, with a chime.
GameObject* BuildGemCount(Transform* parent) {
    constexpr float RISE = 3.0f;
    constexpr float SECONDS = 1.0f;
    GameObject* root = GameObject::Create("GemCount", parent);
    auto* text = root->AddComponent<platform::TextMesh>();
    text->text = "+1";
    text->style.size = 48.0f;
    text->style.color = Color::Hex(0x3ee0ff);
    text->style.effect = platform::TextEffect::Outline;
    text->style.effectColor = Color::Hex(0x0f3f5a);
    text->pixelsPerUnit = 24.0f;
    text->sortingOrder = ORDER_LABEL;
    GameObject* icon = Child("Gem", root->transform(), {1.6f, 0.0f, 0.0f});
    AddSprite(icon, RoundSprite("sprites/balls/gem.svg", 48, 40.0f), ORDER_LABEL);
    platform::TweenMoveBy(root->transform(), {0.0f, RISE, 0.0f}, SECONDS);
    platform::Tween::To([text] { return text->style.color; },
                        [text](Color c) { text->style.color = c; },
                        text->style.color.WithAlpha(0.0f), SECONDS * 0.4f)
        .SetDelay(SECONDS * 0.6f)
        .SetTarget(text);
    SoundManager::PlayOneShot(SoundManager::Instance() ? SoundManager::Instance()->star : nullptr);
    platform::Destroy(root, SECONDS);
    return root;
}

/// The key's animations: a slow breath while it waits ("KeyIdle"), a swell that fades away
/// when it is collected ("Collect").
std::shared_ptr<const platform::AnimatorController> KeyController() {
    using platform::AnimationCurve;
    static const auto controller = [] {
        auto c = std::make_shared<platform::AnimatorController>();
        c->parameters.push_back(
            {KeyCollectable::COLLECT_TRIGGER, platform::AnimatorControllerParameterType::Trigger});
        platform::AnimatorState idle;
        idle.name = KeyCollectable::IDLE_ANIMATION;
        idle.motion.name = KeyCollectable::IDLE_ANIMATION;
        idle.motion.length = 1.6f;
        idle.motion.loop = true;
        const AnimationCurve breath =
            AnimationCurve::Smooth({{0.0f, 1.0f}, {0.8f, 1.1f}, {1.6f, 1.0f}});
        const AnimationCurve glow =
            AnimationCurve::Smooth({{0.0f, 1.0f}, {0.8f, 1.3f}, {1.6f, 1.0f}});
        idle.motion.Scale("Picture", breath, breath);
        idle.motion.Scale("Glow", glow, glow);
        platform::AnimatorState collect;
        collect.name = KeyCollectable::COLLECT_TRIGGER;
        collect.motion.name = KeyCollectable::COLLECT_TRIGGER;
        collect.motion.length = 0.5f;
        collect.motion.loop = false;
        const AnimationCurve swell = AnimationCurve::Linear(0.0f, 1.0f, 0.5f, 1.9f);
        collect.motion.Scale("Picture", swell, swell);
        collect.motion.Tint("tint", {}, {}, {}, AnimationCurve::Linear(0.1f, 1.0f, 0.5f, 0.0f));
        c->states = {idle, collect};
        c->anyStateTransitions.push_back(
            {KeyCollectable::COLLECT_TRIGGER,
             {{platform::AnimatorConditionMode::If, KeyCollectable::COLLECT_TRIGGER, 0.0f}}});
        c->defaultState = KeyCollectable::IDLE_ANIMATION;
        return c;
    }();
    return controller;
}

GameObject* BuildKey(Transform* parent) {
    static const platform::AudioClipPtr chime = SoundRecipes::MakeInBackground(SoundRecipe::Chime);
    GameObject* go = GameObject::Create("Key", parent);
    auto* key = go->AddComponent<KeyCollectable>();
    auto* collider = go->AddComponent<platform::SphereCollider>();
    collider->radius = 0.6f;
    key->Collider = collider;
    key->CollectSound = chime;

    // A warm glow under the key while it waits in the water, with a few sparkles.
    GameObject* glow = Child("Glow", go->transform(), {0.0f, 0.0f, 0.05f});
    platform::SpritePtr disc = platform::Sprites::Circle(64);
    if (disc) {
        auto soft = std::make_shared<platform::Sprite>(*disc);
        soft->radial = true;
        soft->pixelsPerUnit = 64 / 3.2f;
        AddSprite(glow, soft, ORDER_CUP_EFFECTS, Color::Hex(0xffe27a, 0.7f));
    }
    platform::ParticleSystem* sparkles =
        AddBurst(Child("Sparkles", glow->transform()), 0, Color::Hex(0xfff3b0), Color::White(),
                 0.18f, 0.6f, 0.9f, ORDER_KEY);
    sparkles->bursts.clear();
    sparkles->looping = true;
    sparkles->playOnAwake = true;
    sparkles->duration = 1.0f;
    sparkles->rateOverTime = 4.0f;
    sparkles->radius = 0.6f;
    key->ParticleGlow = glow;

    GameObject* picture = Child("Picture", go->transform());
    platform::SpriteRenderer* look =
        AddSprite(picture, RoundSprite("sprites/balls/key.svg", 96, 96 / 2.6f), ORDER_KEY);

    GameObject* burst = Child("GetKey", go->transform());
    AddBurst(burst, 18, Color::Hex(0xffd23f), Color::White(), 0.3f, 5.0f, 0.7f, ORDER_LABEL);
    burst->SetActive(false);
    key->ParticleGetKey = burst;

    auto* animator = go->AddComponent<platform::Animator>();
    animator->BindColor("tint", [look](Color c) { look->color = c; });
    animator->SetController(KeyController());
    key->Anim = animator;
    return go;
}

// ---- the cup ---------------------------------------------------------------------------------

// The cup's picture is drawn in 1/250 units, so that its resting scale (250, 250, 100) gives it
// its size in the world.
constexpr float CUP_UNIT = 1.0f / 250.0f;
constexpr float CUP_MOUTH_HALF = 5.0f;
constexpr float CUP_BASE_HALF = 3.8f;
constexpr float CUP_TOP = 3.0f;
constexpr float CUP_BOTTOM = -3.0f;
constexpr float CUP_RIM_HEIGHT = 0.6f;

void Quad(platform::Mesh& m, glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, Color bottom,
          Color top) {
    const int base = static_cast<int>(m.vertices.size());
    for (glm::vec2 p : {a, b, c, d})
        m.vertices.push_back({p * CUP_UNIT, 0.0f});
    m.colors.insert(m.colors.end(), {bottom, bottom, top, top});
    m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

platform::MeshPtr CupMesh() {
    auto m = std::make_shared<platform::Mesh>();
    m->name = "Cup";
    // The dark inside seen through the mouth, the body, and the rolled rim over both.
    Quad(*m, {-CUP_MOUTH_HALF + 0.4f, CUP_TOP - 1.4f}, {CUP_MOUTH_HALF - 0.4f, CUP_TOP - 1.4f},
         {CUP_MOUTH_HALF, CUP_TOP}, {-CUP_MOUTH_HALF, CUP_TOP}, CUP_INSIDE, CUP_INSIDE);
    Quad(*m, {-CUP_BASE_HALF, CUP_BOTTOM}, {CUP_BASE_HALF, CUP_BOTTOM},
         {CUP_MOUTH_HALF, CUP_TOP - 1.2f}, {-CUP_MOUTH_HALF, CUP_TOP - 1.2f}, CUP_BODY_BOTTOM,
         CUP_BODY_TOP);
    Quad(*m, {-CUP_MOUTH_HALF - 0.3f, CUP_TOP - CUP_RIM_HEIGHT - 1.0f},
         {CUP_MOUTH_HALF + 0.3f, CUP_TOP - CUP_RIM_HEIGHT - 1.0f},
         {CUP_MOUTH_HALF + 0.3f, CUP_TOP - 1.0f}, {-CUP_MOUTH_HALF - 0.3f, CUP_TOP - 1.0f},
         CUP_BODY_TOP, CUP_RIM_LIGHT);
    m->RecalculateBounds();
    return m;
}

/// The cup at low quality: its body alone.
platform::MeshPtr PlainCupMesh() {
    auto m = std::make_shared<platform::Mesh>();
    m->name = "CupPlain";
    Quad(*m, {-CUP_BASE_HALF, CUP_BOTTOM}, {CUP_BASE_HALF, CUP_BOTTOM}, {CUP_MOUTH_HALF, CUP_TOP},
         {-CUP_MOUTH_HALF, CUP_TOP}, CUP_BODY_BOTTOM, CUP_BODY_TOP);
    m->RecalculateBounds();
    return m;
}

/// A bar along local +x from 0 to 1, `height` tall: scaled along x it fills from its left end.
platform::MeshPtr BarMesh(float height, Color bottom, Color top) {
    auto m = std::make_shared<platform::Mesh>();
    m->name = "Bar";
    m->vertices = {
        {0, -height / 2, 0}, {1, -height / 2, 0}, {1, height / 2, 0}, {0, height / 2, 0}};
    m->colors = {bottom, bottom, top, top};
    m->triangles = {0, 1, 2, 0, 2, 3};
    m->RecalculateBounds();
    return m;
}

platform::MeshRenderer* AddMesh(GameObject* go, platform::MeshPtr mesh, int order) {
    go->AddComponent<platform::MeshFilter>()->mesh = std::move(mesh);
    auto* r = go->AddComponent<platform::MeshRenderer>();
    r->sharedMaterial = std::make_shared<platform::Material>();
    r->sortingOrder = order;
    return r;
}

/// One slide from `high` down to `low` (cup-local points), solid on LAYER_CUP.
void AddSlide(Transform* cup, const char* name, glm::vec2 high, glm::vec2 low) {
    constexpr float THICKNESS = 0.5f;
    const glm::vec2 along = low - high;
    const float length = glm::length(along);
    GameObject* go = Child(name, cup, {high, 0.1f});
    go->layer = LAYER_CUP;
    go->transform()->SetLocalRotation(platform::Rotation::AngleAxis(
        glm::degrees(std::atan2(along.y, along.x)), {0.0f, 0.0f, 1.0f}));
    // The picture is stretched on a child, so that the collider keeps its own size.
    GameObject* picture = Child("Picture", go->transform());
    picture->transform()->SetLocalScale({length, 1.0f, 1.0f});
    AddMesh(picture, BarMesh(THICKNESS, SLIDE_EDGE, SLIDE), ORDER_SLIDE);
    auto* box = go->AddComponent<platform::BoxCollider2D>();
    box->SetSize({length, THICKNESS});
    box->SetOffset({length / 2.0f, 0.0f});
}

GameObject* BuildCup(Transform* parent) {
    ApplyBallLayerCollisions();
    GameObject* root = GameObject::Create("Cup", parent);
    root->layer = LAYER_CUP;
    auto* cup = root->AddComponent<Cup>();
    auto* mouth = root->AddComponent<platform::BoxCollider2D>();
    mouth->SetTrigger(true);
    mouth->SetSize({2.0f * CUP_MOUTH_HALF - 0.6f, CUP_TOP - CUP_BOTTOM - 1.5f});
    mouth->SetOffset({0.0f, -0.5f});

    GameObject* body = Child("CupMesh", root->transform());
    body->transform()->SetLocalScale(Cup::REST_SCALE);
    AddMesh(body, CupMesh(), ORDER_CUP)->sharedMaterial->color = CUP_COLOR;
    body->AddComponent<MeshSwitcher>()->simplifiedMesh = PlainCupMesh();
    cup->cupMesh = body->transform();

    GameObject* labelObject = Child("Label", root->transform(), {0.0f, 6.2f, -1.0f});
    auto* label = labelObject->AddComponent<platform::TextMesh>();
    label->style.size = 72.0f;
    label->style.color = Color::White().WithAlpha(0.0f);
    label->style.effect = platform::TextEffect::Outline;
    label->style.effectColor = Color::Hex(0x1b1b2f, 0.8f);
    label->style.effectDistance = 3.0f;
    label->size = {12.0f, 3.0f};
    label->pixelsPerUnit = 24.0f;
    label->sortingOrder = ORDER_LABEL;
    cup->label = label;

    cup->particles =
        AddBurst(Child("Particles", root->transform(), {0.0f, CUP_TOP, -0.5f}), 24,
                 Color::Hex(0xffd43b), Color::Hex(0xff6bcb), 0.35f, 7.0f, 0.8f, ORDER_CUP_EFFECTS);
    cup->particles->shape = platform::ParticleShape::Cone;
    cup->particles->coneAngle = 40.0f;
    cup->particles->gravityModifier = 0.6f;
    cup->particlePop = AddBurst(Child("ParticlePop", root->transform()), 5, Color::White(),
                                Color::Hex(0xfff3bf), 0.25f, 2.0f, 0.35f, ORDER_CUP_EFFECTS);

    constexpr float GAUGE_WIDTH = 7.0f;
    GameObject* gauge =
        Child("Jauge", root->transform(), {-GAUGE_WIDTH / 2, CUP_BOTTOM - 0.9f, -0.2f});
    AddMesh(gauge, BarMesh(0.5f, GAUGE_BACK, GAUGE_BACK), ORDER_CUP)
        ->transform()
        ->SetLocalScale({GAUGE_WIDTH, 1.0f, 1.0f});
    GameObject* fill = Child("Fill", gauge->transform(), {0.0f, 0.0f, -0.05f});
    AddMesh(fill, BarMesh(0.36f, GAUGE_FILL, Color::Hex(0x8ce99a)), ORDER_CUP_EFFECTS);
    fill->transform()->SetLocalScale({0.0f, 1.0f, 1.0f});
    cup->jauge = gauge;
    cup->jaugeFill = fill->transform();

    // From beyond the screen's edges, steep enough that a piled stream keeps flowing, into the
    // mouth below the rim, so that the balls of both slides pour straight into the cup.
    AddSlide(root->transform(), "SlideLeft", {-19.0f, 14.0f},
             {-CUP_MOUTH_HALF + 0.7f, CUP_TOP - 1.5f});
    AddSlide(root->transform(), "SlideRight", {19.0f, 14.0f},
             {CUP_MOUTH_HALF - 0.7f, CUP_TOP - 1.5f});

    GameObject* drain = Child("Drain", root->transform(), {0.0f, -14.0f, 0.0f});
    drain->layer = LAYER_CUP;
    auto* floor = drain->AddComponent<platform::BoxCollider2D>();
    floor->SetTrigger(true);
    floor->SetSize({120.0f, 2.0f});
    drain->AddComponent<BallDrain>();
    return root;
}

}  // namespace

void ApplyBallLayerCollisions() {
    for (int lane : BALL_LANE_LAYERS) {
        for (int layer = 0; layer < 32; ++layer) {
            const bool ignores = layer != LAYER_CUP && layer != lane;
            if (platform::Physics2D::GetIgnoreLayerCollision(lane, layer) != ignores)
                platform::Physics2D::IgnoreLayerCollision(lane, layer, ignores);
        }
        // Each lane is simulated apart: the broad phase never pairs balls of two lanes.
        platform::Physics2D::laneLayers |= platform::LayerMask::Of(lane);
    }
}

std::vector<platform::Template> LevelBallTemplates() {
    return {TemplateByName(BALL_PLAIN_TEMPLATE),   TemplateByName(BALL_TIMES2_TEMPLATE),
            TemplateByName(BALL_TIMES3_TEMPLATE),  TemplateByName(BALL_PLUS1_TEMPLATE),
            TemplateByName(BALL_DIVIDE2_TEMPLATE), TemplateByName(BALL_MYSTERY_TEMPLATE)};
}

void RegisterBallTemplates() {
    ApplyBallLayerCollisions();
    platform::Resources::RegisterTemplate(BALL_PLAIN_TEMPLATE, BuildPlain);
    platform::Resources::RegisterTemplate(FloatingBall(BALL_PLUS1_TEMPLATE, "plus1", 1));
    platform::Resources::RegisterTemplate(FloatingBall(BALL_TIMES2_TEMPLATE, "times2", 2));
    platform::Resources::RegisterTemplate(FloatingBall(BALL_TIMES3_TEMPLATE, "times3", 3));
    platform::Resources::RegisterTemplate(FloatingBall(BALL_DIVIDE2_TEMPLATE, "divide2", -2));
    platform::Resources::RegisterTemplate(BALL_MYSTERY_TEMPLATE, BuildMystery);
    platform::Resources::RegisterTemplate(BALL_GEM_TEMPLATE, BuildGem);
    platform::Resources::RegisterTemplate(BALL_MARKER_TEMPLATE, BuildMarker);
    platform::Resources::RegisterTemplate(BALL_GEM_COUNT_TEMPLATE, BuildGemCount);
    platform::Resources::RegisterTemplate(KEY_TEMPLATE, BuildKey);
    platform::Resources::RegisterTemplate(CUP_TEMPLATE, BuildCup);
}

Cup* PlaceCup() {
    platform::GameObject* cup = platform::Instantiate(platform::Resources::Load(CUP_TEMPLATE));
    if (!cup)
        return nullptr;
    cup->transform()->SetPosition({0.0f, CUP_Y, 0.0f});
    return cup->GetComponent<Cup>();
}

}  // namespace game
