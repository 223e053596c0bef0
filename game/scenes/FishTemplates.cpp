// How the fish look and move on their own. Every fish is built the same way:
//
//   Fish           Fish, kinematic Rigidbody2D, Animator
//     Body         solid circle on LAYER_FISH (wall collisions)
//     Touch        trigger circle on LAYER_FISH_TOUCH (the drawn line)
//     Trail        the wake, left behind in world space
//     Visual       what the animator moves: the body sprite and, for swimmers, the tail
//       Tail       pivot where the tail joins the body; the fin hangs below it
//     Splash       a ring of drops, hidden until the fish splashes
//     Drops        death particles 0: drops thrown all round
//     Rain         death particles 1: lifted when the fish splashes, the drops fall back on it
//
// The heading is the local up axis, so every picture is drawn head up. The animator's "Random"
// float picks the resting fish's idle moves; its "Splash" trigger plays the splash from any
// state.

#include "game/scenes/FishTemplates.h"

#include <memory>
#include <string>

#include "game/actors/Fish.h"
#include "game/scenes/LevelTemplates.h"
#include "platform/anim/Animator.h"
#include "platform/base/Color.h"
#include "platform/base/Mathf.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Sprites.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"

namespace game {

namespace {

using platform::AnimationClip;
using platform::AnimationCurve;
using platform::AnimatorCondition;
using platform::AnimatorConditionMode;
using platform::AnimatorController;
using platform::AnimatorControllerParameterType;
using platform::AnimatorState;
using platform::AnimatorStateTransition;
using platform::Color;
using platform::GameObject;
using platform::Transform;

// Draw order within the pool: above the water (1 to 3), below the fences (10).
constexpr int ORDER_TRAIL = 4;
// The two ring orders bracket the tail and the body, so a ring is drawn either wholly beneath the
// fish (5) or wholly above it (8), never between tail and body.
constexpr int ORDER_RING_UNDER = 5;
constexpr int ORDER_TAIL = 6;
constexpr int ORDER_BODY = 7;
constexpr int ORDER_RING_OVER = 8;
constexpr int ORDER_SPLASH = 9;

/// Pictures are rasterised at their own pixel size and drawn at 100 pixels per unit, then
/// scaled by the Visual object.
constexpr float FISH_SCALE = 1.15f;
constexpr float PUFFER_SCALE = 1.2f;
// Both circles are centred on the root. The touch circle is the larger, so the drawn line reaches
// a fish 0.1 units before it would reach the solid circle's edge.
constexpr float BODY_RADIUS = 0.7f;
constexpr float TOUCH_RADIUS = 0.8f;
/// Where the tail joins the body (local to Visual), and how far the fin's centre hangs below.
constexpr float TAIL_JOINT_Y = -0.78f;
constexpr float TAIL_CENTRE_BELOW_JOINT = 0.44f;
constexpr float RING_SCALE = 1.2f;
constexpr int SPLASH_DROP_COUNT = 7;
constexpr float SPLASH_RING_RADIUS = 0.9f;
/// One pass of the splash clip matches the repeating splash sound.
constexpr float SPLASH_SECONDS = 0.4f;

constexpr Color WAKE = Color::Hex(0xe8fbff, 0.32f);
constexpr Color DROP_LIGHT = Color::Hex(0xdff7ff);
constexpr Color DROP_DEEP = Color::Hex(0x8fdcff);
constexpr Color SPARK_GOLD = Color::Hex(0xfff1a8);
constexpr Color SPARK_VIOLET = Color::Hex(0xc9a8ff);

// Built on the first call and then shared by all the swimming fish, which is why it is handed out
// as const: a change to it would reach every one of them. The clips find their targets by path, so
// "Visual", "Visual/Tail", "Splash" and "Ring" have to match the names BuildFish and its helpers
// give the children.
std::shared_ptr<const AnimatorController> SwimmingController() {
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->parameters = {{"Random", AnimatorControllerParameterType::Float},
                         {"Splash", AnimatorControllerParameterType::Trigger}};

        // The tail beats about three times a second; the body answers it a little.
        AnimatorState swim{"Swim"};
        swim.motion.name = "Swim";
        // One full stroke, out and back: 1 / 0.36 is about 2.8 beats a second. Each curve ends on
        // the value it starts with, so there is no jump between one stroke and the next. A new
        // length means moving the keys at 0.18 and 0.36 with it.
        swim.motion.length = 0.36f;
        swim.motion.EulerAngles(
            "Visual/Tail", {}, {},
            AnimationCurve::Smooth({{0.0f, -22.0f}, {0.18f, 22.0f}, {0.36f, -22.0f}}));
        // The signs are opposite to the tail's: while the tail is at -22 degrees the body is at
        // +4, so the fish seems to push against its own stroke.
        swim.motion.EulerAngles(
            "Visual", {}, {},
            AnimationCurve::Smooth({{0.0f, 4.0f}, {0.18f, -4.0f}, {0.36f, 4.0f}}));
        // Holds the ring of drops at zero size while the fish swims, so it shows only in the
        // splash clip.
        swim.motion.Scale("Splash", AnimationCurve::Constant(0.0f), AnimationCurve::Constant(0.0f));
        // A ring around the fish bobs with the strokes.
        const auto bob = [] {
            return AnimationCurve::Smooth(
                {{0.0f, RING_SCALE}, {0.18f, RING_SCALE * 1.05f}, {0.36f, RING_SCALE}});
        };
        // Only fish built with a ring picture have a "Ring" child; the plain skins share this clip
        // without one. The keys are absolute scales, so they start from the same RING_SCALE that
        // BuildFish gives the ring.
        swim.motion.Scale("Ring", bob(), bob());
        swim.speed = 1.0f;
        c->states.push_back(std::move(swim));
        // The state goes in with an empty clip that the next statement fills. Its list of
        // transitions stays empty, so this controller has no way from Splash back to Swim.
        c->states.push_back(AnimatorState{"Splash", {}, 1.0f, {}});
        c->states.back().motion = [] {
            AnimationClip clip;
            clip.name = "Splash";
            clip.length = SPLASH_SECONDS;
            // Flapping out of the water: fast tail, the body rocking and bouncing.
            clip.EulerAngles("Visual/Tail", {}, {},
                             AnimationCurve::Smooth({{0.0f, -40.0f},
                                                     {0.1f, 40.0f},
                                                     {0.2f, -40.0f},
                                                     {0.3f, 40.0f},
                                                     {0.4f, -40.0f}}));
            clip.EulerAngles(
                "Visual", {}, {},
                AnimationCurve::Smooth({{0.0f, -18.0f}, {0.2f, 18.0f}, {0.4f, -18.0f}}));
            // Scale curves set the child's scale outright instead of multiplying it, so FISH_SCALE
            // has to be part of each key. The peak is 1.15 * 1.18, about 1.36; a bare 1.18 would
            // leave the fish almost at its resting size.
            clip.Scale("Visual",
                       AnimationCurve::Smooth(
                           {{0.0f, FISH_SCALE}, {0.12f, FISH_SCALE * 1.18f}, {0.4f, FISH_SCALE}}),
                       AnimationCurve::Smooth(
                           {{0.0f, FISH_SCALE}, {0.12f, FISH_SCALE * 1.18f}, {0.4f, FISH_SCALE}}));
            // The ring grows as the tint below fades it. Halfway, at 0.2 seconds, the scale is
            // 0.75, which puts the drops 0.9 * 0.75 = 0.675 units from the centre at half opacity.
            clip.Scale("Splash", AnimationCurve::Linear({{0.0f, 0.2f}, {0.4f, 1.3f}}),
                       AnimationCurve::Linear({{0.0f, 0.2f}, {0.4f, 1.3f}}));
            // The lower-case "splash" is the colour name that AddSplashRing binds, not the path of
            // the "Splash" child. Only the alpha curve is given; red, green and blue are left
            // empty.
            clip.Tint("splash", {}, {}, {}, AnimationCurve::Linear({{0.0f, 1.0f}, {0.4f, 0.0f}}));
            return clip;
        }();
        // There is no exit time, so the trigger cuts into a stroke at once instead of waiting for
        // the clip to end.
        c->anyStateTransitions.push_back(
            {"Splash", {{AnimatorConditionMode::If, "Splash", 0.0f}}, false, 1.0f, false});
        c->defaultState = "Swim";
        return c;
    }();
    return controller;
}

// The counterpart of SwimmingController for fish that stay in place, likewise built once and
// shared. It has no curves for a tail or a ring. Idle leads to Puff, TurnLeft or TurnRight, and
// each of these leads back to Idle; Splash can interrupt any of them and has no way back.
std::shared_ptr<const AnimatorController> RestingController() {
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->parameters = {{"Random", AnimatorControllerParameterType::Float},
                         {"Splash", AnimatorControllerParameterType::Trigger}};
        const auto uniform = [](std::initializer_list<std::pair<float, float>> points) {
            return std::pair{AnimationCurve::Smooth(points), AnimationCurve::Smooth(points)};
        };
        // Common base of the resting clips: one list of keys drives both x and y, so the picture
        // keeps its proportions, and the drop ring is held at zero size. The keys are absolute
        // scales, which is why the callers multiply by PUFFER_SCALE.
        const auto scaled = [&](const char* name, float length, bool loop,
                                std::initializer_list<std::pair<float, float>> scale) {
            AnimationClip clip;
            clip.name = name;
            clip.length = length;
            clip.loop = loop;
            auto [x, y] = uniform(scale);
            clip.Scale("Visual", x, y);
            clip.Scale("Splash", AnimationCurve::Constant(0.0f), AnimationCurve::Constant(0.0f));
            return clip;
        };
        const float s = PUFFER_SCALE;
        // Breathing while it rests.
        AnimationClip idle = scaled("Idle", 1.6f, true, {{0.0f, s}, {0.8f, s * 1.05f}, {1.6f, s}});
        // Idle and Puff hold the angle at zero explicitly, so every resting state writes the
        // rotation of "Visual" and none depends on what the state before it left there.
        idle.EulerAngles("Visual", {}, {}, AnimationCurve::Constant(0.0f));
        // Puffing up: a quick swell, a hold, and back.
        AnimationClip puff = scaled("Puff", 1.2f, false,
                                    {{0.0f, s}, {0.2f, s * 1.38f}, {0.8f, s * 1.32f}, {1.2f, s}});
        puff.EulerAngles("Visual", {}, {}, AnimationCurve::Constant(0.0f));
        // Turning a little one way or the other, and back.
        const auto turn = [&](const char* name, float degrees) {
            // Two equal scale keys keep the size steady for the whole 1.4 seconds. The angle
            // reaches its full value at 0.5, holds until 0.9 and is back at zero at the end, where
            // Idle takes over.
            AnimationClip clip = scaled(name, 1.4f, false, {{0.0f, s}, {1.4f, s}});
            clip.EulerAngles("Visual", {}, {},
                             AnimationCurve::Smooth(
                                 {{0.0f, 0.0f}, {0.5f, degrees}, {0.9f, degrees}, {1.4f, 0.0f}}));
            return clip;
        };
        AnimationClip splash =
            scaled("Splash", SPLASH_SECONDS, true, {{0.0f, s}, {0.12f, s * 1.25f}, {0.4f, s}});
        splash.EulerAngles("Visual", {}, {},
                           AnimationCurve::Smooth({{0.0f, -15.0f}, {0.2f, 15.0f}, {0.4f, -15.0f}}));
        // scaled() has already given this path a constant zero; these growing curves are set after
        // it, for this clip alone. They use the same keys as the swimmers' splash.
        splash.Scale("Splash", AnimationCurve::Linear({{0.0f, 0.2f}, {0.4f, 1.3f}}),
                     AnimationCurve::Linear({{0.0f, 0.2f}, {0.4f, 1.3f}}));
        splash.Tint("splash", {}, {}, {}, AnimationCurve::Linear({{0.0f, 1.0f}, {0.4f, 0.0f}}));

        // Makes a transition that waits for the end of the clip: exitTime is a fraction of its
        // length, so 1.0 means one whole pass. The conditions count only once that point is
        // reached.
        const auto when = [](const char* to, std::vector<AnimatorCondition> conditions) {
            AnimatorStateTransition t;
            t.destinationState = to;
            t.conditions = std::move(conditions);
            t.hasExitTime = true;
            t.exitTime = 1.0f;
            return t;
        };
        // With no conditions, the exit time alone holds the return to Idle until the move has
        // played out.
        const auto back = [&] { return when("Idle", {}); };
        using Mode = AnimatorConditionMode;
        // The tests split the range of "Random": below 0.15 turns left, 0.15 to 0.3 turns right,
        // above 0.7 puffs up, and anything between 0.3 and 0.7 goes on breathing. A value of 0.5
        // meets none of them. Spread evenly over 0 to 1, that would be 15, 15, 30 and 40 percent.
        // The ranges do not overlap, so the order of the transitions does not decide the outcome.
        AnimatorState idleState{
            "Idle",
            idle,
            1.0f,
            {when("Puff", {{Mode::Greater, "Random", 0.7f}}),
             when("TurnLeft", {{Mode::Less, "Random", 0.15f}}),
             when("TurnRight", {{Mode::Greater, "Random", 0.15f}, {Mode::Less, "Random", 0.3f}})}};
        c->states.push_back(std::move(idleState));
        c->states.push_back({"Puff", puff, 1.0f, {back()}});
        c->states.push_back({"TurnLeft", turn("TurnLeft", 18.0f), 1.0f, {back()}});
        c->states.push_back({"TurnRight", turn("TurnRight", -18.0f), 1.0f, {back()}});
        c->states.push_back({"Splash", splash, 1.0f, {}});
        c->anyStateTransitions.push_back(
            {"Splash", {{Mode::If, "Splash", 0.0f}}, false, 1.0f, false});
        c->defaultState = "Idle";
        return c;
    }();
    return controller;
}

// The width and height are the size in pixels at which the picture is rasterised, and they also
// set its size in the world: 128 by 192 gives 1.28 by 1.92 units before any scaling by a parent.
platform::SpriteRenderer* AddSprite(GameObject* go, const char* path, int width, int height,
                                    int order) {
    auto* sprite = go->AddComponent<platform::SpriteRenderer>();
    sprite->sprite = platform::Sprites::Load(path, width, height);
    sprite->sortingOrder = order;
    return sprite;
}

GameObject* Child(const char* name, Transform* parent, glm::vec3 position = glm::vec3{0.0f}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    return go;
}

// The circles hang on the root and not on "Visual", so the swelling and rocking of the clips never
// changes what the fish collides with. A resting fish gets only the trigger, as it never swims
// into a wall.
void AddColliders(GameObject* root, bool solid) {
    if (solid) {
        GameObject* body = Child("Body", root->transform());
        body->layer = LAYER_FISH;
        body->AddComponent<platform::CircleCollider2D>()->SetRadius(BODY_RADIUS);
    }
    GameObject* touch = Child("Touch", root->transform());
    touch->layer = LAYER_FISH_TOUCH;
    auto* trigger = touch->AddComponent<platform::CircleCollider2D>();
    trigger->SetRadius(TOUCH_RADIUS);
    trigger->SetTrigger(true);
}

platform::ParticleSystem* AddTrail(GameObject* root) {
    // Behind the fish and a little deeper, so the wake stays under it.
    GameObject* go = Child("Trail", root->transform(), {0.0f, -0.9f, 0.2f});
    auto* wake = go->AddComponent<platform::ParticleSystem>();
    wake->looping = true;
    wake->duration = 1.0f;
    // With lifetimes of up to one second, about 16 puffs are alive at a time.
    wake->rateOverTime = 16.0f;
    wake->startLifetime = {0.7f, 1.0f};
    wake->startSpeed = {0.05f, 0.25f};
    wake->startSize = {0.22f, 0.34f};
    wake->startColorMin = WAKE;
    wake->startColorMax = WAKE;
    wake->radius = 0.12f;
    wake->sizeOverLifetimeStart = 0.8f;
    wake->sizeOverLifetimeEnd = 2.0f;
    wake->colorOverLifetimeEnd = Color::Hex(0xffffff, 0.0f);
    // In world space a puff stays where it was shed. In local space the wake would turn and travel
    // with the fish.
    wake->simulationSpace = platform::SimulationSpace::World;
    wake->sortingOrder = ORDER_TRAIL;
    return wake;
}

/// What the fish stirs in the water: soft patches on the water's effect layer, which the effect
/// camera sees and the water brightens under.
void AddWaterWake(GameObject* root) {
    GameObject* go = Child("WaterWake", root->transform(), {0.0f, -0.6f, 0.0f});
    // The main camera leaves this layer out of its culling mask, so these patches are not drawn
    // over the pool directly.
    go->layer = LAYER_WATER_EFFECT;
    auto* wake = go->AddComponent<platform::ParticleSystem>();
    wake->looping = true;
    wake->duration = 1.0f;
    wake->rateOverTime = 6.0f;
    // At 6 a second and at most 1.3 seconds each, about 8 patches live at once, so the cap of 12
    // leaves some room. A higher rate or a longer life would need a higher cap.
    wake->maxParticles = 12;
    wake->startLifetime = {1.0f, 1.3f};
    wake->startSpeed = {0.0f, 0.2f};
    wake->startSize = {1.4f, 1.8f};
    wake->startColorMin = Color::Hex(0xffffff, 0.85f);
    wake->startColorMax = Color::Hex(0xffffff, 0.85f);
    wake->radius = 0.2f;
    wake->sizeOverLifetimeStart = 0.7f;
    wake->sizeOverLifetimeEnd = 2.2f;
    wake->colorOverLifetimeEnd = Color::Hex(0xffffff, 0.0f);
    wake->simulationSpace = platform::SimulationSpace::World;
}

/// The ring of drops the splash clip grows and fades; its tint is the animator's "splash".
void AddSplashRing(GameObject* root, platform::Animator* animator) {
    GameObject* ring = Child("Splash", root->transform());
    // Zero from the start, so the ring is hidden even before the animator has written its first
    // scale. The z scale stays 1, as the clips animate x and y only.
    ring->transform()->SetLocalScale(glm::vec3{0.0f, 0.0f, 1.0f});
    std::vector<platform::SpriteRenderer*> drops;
    for (int i = 0; i < SPLASH_DROP_COUNT; ++i) {
        // Seven drops stand 360 / 7, about 51.4 degrees, apart. The product is already a float
        // when it is divided, so no fraction is lost.
        const float degrees = 360.0f * static_cast<float>(i) / SPLASH_DROP_COUNT;
        const glm::quat turn = platform::Rotation::AngleAxis(degrees, {0.0f, 0.0f, 1.0f});
        GameObject* drop =
            Child("Drop", ring->transform(), turn * glm::vec3{0.0f, SPLASH_RING_RADIUS, 0.0f});
        // The rotation that carried the drop to its place on the ring also turns its picture, so
        // the top of each drop points away from the centre.
        drop->transform()->SetLocalRotation(turn);
        drop->transform()->SetLocalScale(glm::vec3{0.8f, 0.8f, 1.0f});
        drops.push_back(AddSprite(drop, "sprites/splash.svg", 64, 64, ORDER_SPLASH));
    }
    // The closure keeps its own copy of the list, since the local one ends with this function. The
    // pointers in it are plain: they hold because the drops hang under the same root as the
    // animator, so a drop must not be destroyed on its own while the animator can still set the
    // tint.
    animator->BindColor("splash", [drops](Color c) {
        for (platform::SpriteRenderer* d : drops)
            d->color = c;
    });
}

// Neither variant plays by itself; each waits to be started. World space keeps the drops in flight
// where they are even if the emitter is moved afterwards.
platform::ParticleSystem* AddDrops(GameObject* root, const char* name, bool rain) {
    GameObject* go = Child(name, root->transform());
    auto* drops = go->AddComponent<platform::ParticleSystem>();
    drops->playOnAwake = false;
    drops->looping = false;
    drops->duration = 1.2f;
    drops->sprite = platform::Sprites::Load("sprites/splash.svg", 64, 64);
    drops->startColorMin = DROP_DEEP;
    drops->startColorMax = DROP_LIGHT;
    drops->colorOverLifetimeEnd = Color::Hex(0xffffff, 0.0f);
    drops->simulationSpace = platform::SimulationSpace::World;
    drops->sortingOrder = ORDER_SPLASH;
    if (rain) {
        // Lifted six units when the fish splashes: the spray rains back down on it.
        drops->bursts = {{0.0f, 10}, {0.15f, 8}};
        drops->radius = 0.7f;
        drops->startSpeed = {0.0f, 0.6f};
        // Long enough for the fall: with gravity at 9.81, a drop that starts at rest falls 0.5 *
        // 9.81 * 1.1 * 1.1, about 5.9 units, in 1.1 seconds, so it fades out near the fish. The
        // lift, the gravity and this lifetime have to change together.
        drops->startLifetime = {1.05f, 1.15f};
        drops->startSize = {0.16f, 0.28f};
        drops->gravityModifier = 1.0f;
        drops->colorOverLifetimeStart = Color::Hex(0xffffff, 0.9f);
    } else {
        drops->bursts = {{0.0f, 16}};
        drops->radius = 0.3f;
        drops->startSpeed = {2.5f, 5.0f};
        // Without gravity the spray flies straight: the fastest and longest-lived drop covers 5.0
        // * 0.6 = 3 units.
        drops->startLifetime = {0.35f, 0.6f};
        drops->startSize = {0.2f, 0.36f};
        drops->sizeOverLifetimeEnd = 0.4f;
        drops->randomSeed = 7;
    }
    return drops;
}

// What sets one fish template apart from another. RegisterFishTemplates fills it by position, so
// reordering the fields would change the meaning of those lists.
struct Look {
    bool swims = true;
    int skin = 0;
    /// 0: none; else the ring picture and whether it lies under the fish.
    const char* ring = nullptr;
    bool ringUnder = true;
};

// Builds the whole hierarchy for one fish under the given parent. The root carries the components;
// the names of the children are part of the contract with the controllers, whose clips look them
// up by path.
GameObject* BuildFish(Transform* parent, const Look& look) {
    ApplyFishLayerCollisions();
    GameObject* root = GameObject::Create("Fish", parent);
    auto* fish = root->AddComponent<Fish>();
    auto* body = root->AddComponent<platform::Rigidbody2D>();
    body->SetBodyType(platform::RigidbodyType2D::Kinematic);
    body->SetGravityScale(0.0f);
    auto* animator = root->AddComponent<platform::Animator>();
    fish->animator = animator;
    fish->portal_prefab = TemplateByName(FISH_PORTAL_TEMPLATE);

    AddColliders(root, look.swims);
    // A fish that stays in place leaves no wake.
    if (look.swims) {
        // Set for swimmers only; code that uses trailParticles has to allow for a resting fish,
        // which is given none.
        fish->trailParticles = AddTrail(root);
        AddWaterWake(root);
    }

    GameObject* visual = Child("Visual", root->transform());
    if (look.swims) {
        visual->transform()->SetLocalScale(glm::vec3{FISH_SCALE, FISH_SCALE, 1.0f});
        const std::string skin = std::to_string(look.skin);
        AddSprite(visual, ("sprites/fish/body_" + skin + ".svg").c_str(), 128, 192, ORDER_BODY);
        // An empty pivot at the joint: the clips rotate "Tail", and the fin hanging below swings
        // around the joint instead of spinning around its own centre.
        GameObject* tail = Child("Tail", visual->transform(), {0.0f, TAIL_JOINT_Y, 0.0f});
        GameObject* fin = Child("Fin", tail->transform(), {0.0f, -TAIL_CENTRE_BELOW_JOINT, 0.0f});
        AddSprite(fin, ("sprites/fish/tail_" + skin + ".svg").c_str(), 128, 96, ORDER_TAIL);
    } else {
        visual->transform()->SetLocalScale(glm::vec3{PUFFER_SCALE, PUFFER_SCALE, 1.0f});
        AddSprite(visual, FishBodyPicture(false, look.skin).c_str(), 160, 160, ORDER_BODY);
    }
    if (look.ring) {
        // The ring is a child of the root and not of "Visual", so it does not rock with the body.
        // The camera looks along +z, so +0.1 is behind the fish and -0.1 in front, in step with
        // the sorting order chosen below.
        GameObject* ring =
            Child("Ring", root->transform(), {0.0f, 0.0f, look.ringUnder ? 0.1f : -0.1f});
        ring->transform()->SetLocalScale(glm::vec3{RING_SCALE, RING_SCALE, 1.0f});
        AddSprite(ring, look.ring, 192, 192, look.ringUnder ? ORDER_RING_UNDER : ORDER_RING_OVER);
    }

    AddSplashRing(root, animator);
    fish->deathParticles = {AddDrops(root, "Drops", false), AddDrops(root, "Rain", true)};
    // Comes last, when the children that the clips address exist and the "splash" tint is bound.
    animator->SetController(look.swims ? SwimmingController() : RestingController());
    return root;
}

// Everything is timed to FISH_PORTAL_SECONDS, 2.5: the swirl pops open by 0.5, starts to fade at
// 1.5 and to shrink at 1.6, and both end at 2.5, when the root is destroyed. The times in the
// sequence are literals, so a new lifetime needs them adjusted too.
GameObject* BuildPortal(Transform* parent) {
    GameObject* root = GameObject::Create("Portal", parent);
    // Instances stand rotated -90 degrees about x; the plane turns back into the pool's plane.
    GameObject* plane = Child("Plane", root->transform());
    plane->transform()->SetLocalRotation(platform::Rotation::AngleAxis(90.0f, {1.0f, 0.0f, 0.0f}));

    GameObject* swirl = Child("Swirl", plane->transform());
    swirl->transform()->SetLocalScale(glm::vec3{0.2f, 0.2f, 1.0f});
    auto* sprite = AddSprite(swirl, "sprites/portal.svg", 192, 192, ORDER_SPLASH);
    Transform* t = swirl->transform();
    // Two full turns. The angle has to be added along the axis: as a target orientation, -720
    // degrees equals the starting one and there would be nothing to turn through.
    platform::TweenLocalRotate(t, glm::vec3{0.0f, 0.0f, -720.0f}, FISH_PORTAL_SECONDS,
                               platform::RotateMode::LocalAxisAdd)
        .SetEase(platform::Ease::Linear);
    platform::Sequence grow = platform::Sequence::Create();
    grow.SetTarget(t);
    // OutBack swells past 1.1 and then settles on it, which gives the opening its pop.
    grow.Insert(0.0f, platform::TweenScale(t, glm::vec3{1.1f, 1.1f, 1.0f}, 0.5f)
                          .SetEase(platform::Ease::OutBack, 1.7f));
    grow.Insert(
        1.6f,
        platform::TweenScale(t, glm::vec3{0.3f, 0.3f, 1.0f}, 0.9f).SetEase(platform::Ease::InQuad));
    // The tween is not owned by the sprite and may be stepped after the portal has gone, so both
    // lambdas test this reference before they touch the colour.
    const platform::Ref<platform::SpriteRenderer> fading(sprite);
    grow.Insert(1.5f, platform::Tween::To([fading] { return fading ? fading->color.a : 0.0f; },
                                          [fading](float a) {
                                              if (fading)
                                                  fading->color.a = a;
                                          },
                                          0.0f, 1.0f));

    auto* sparks = plane->AddComponent<platform::ParticleSystem>();
    // As long as the portal's life, so the bursts at 0 and 0.4 seconds come once, before another
    // pass could begin.
    sparks->duration = FISH_PORTAL_SECONDS;
    sparks->bursts = {{0.0f, 28}, {0.4f, 12}};
    sparks->radius = 0.4f;
    sparks->startSpeed = {1.5f, 3.5f};
    sparks->startLifetime = {0.5f, 0.9f};
    sparks->startSize = {0.12f, 0.26f};
    sparks->startColorMin = SPARK_VIOLET;
    sparks->startColorMax = SPARK_GOLD;
    sparks->colorOverLifetimeEnd = Color::Hex(0xffffff, 0.0f);
    sparks->sizeOverLifetimeEnd = 0.3f;
    sparks->sortingOrder = ORDER_SPLASH;

    platform::Destroy(root, FISH_PORTAL_SECONDS);
    return root;
}

}  // namespace

// Walks all 32 layers and sets three rows of the collision matrix, each ignoring everything but
// one partner. The rows have to agree where they cross: touch against drawn fence is let through
// by both, while fish against touch is ignored by both. Otherwise the later write would undo the
// earlier one. A pair is written only if it differs, so the repeated calls from BuildFish leave a
// matrix that is already right alone.
void ApplyFishLayerCollisions() {
    for (int layer = 0; layer < 32; ++layer) {
        const bool fishIgnores = layer != LAYER_FENCE;
        const bool touchIgnores = layer != LAYER_DRAWN_FENCE;
        const bool drawnIgnores = layer != LAYER_FISH_TOUCH;
        if (platform::Physics2D::GetIgnoreLayerCollision(LAYER_FISH, layer) != fishIgnores)
            platform::Physics2D::IgnoreLayerCollision(LAYER_FISH, layer, fishIgnores);
        if (platform::Physics2D::GetIgnoreLayerCollision(LAYER_FISH_TOUCH, layer) != touchIgnores)
            platform::Physics2D::IgnoreLayerCollision(LAYER_FISH_TOUCH, layer, touchIgnores);
        if (platform::Physics2D::GetIgnoreLayerCollision(LAYER_DRAWN_FENCE, layer) != drawnIgnores)
            platform::Physics2D::IgnoreLayerCollision(LAYER_DRAWN_FENCE, layer, drawnIgnores);
    }
}

std::string FishStaticTemplate(int skin) {
    return skin == 0 ? std::string(FISH_STATIC_TEMPLATE)
                     : std::string(FISH_STATIC_TEMPLATE) + "/" + std::to_string(skin);
}

// Skin 0 of the resting fish has no number in its file name, so 0 gives "puffer.svg" and 2 gives
// "puffer_2.svg". Swimming skins are numbered from 0. BuildFish spells out the swimmers' body and
// tail paths itself, so a renamed picture has to be changed there as well. The skin is not checked
// against the skin counts.
std::string FishBodyPicture(bool isStatic, int skin) {
    if (isStatic)
        return skin == 0 ? "sprites/fish/puffer.svg"
                         : "sprites/fish/puffer_" + std::to_string(skin) + ".svg";
    return "sprites/fish/body_" + std::to_string(skin) + ".svg";
}

std::string FishTailPicture(bool isStatic, int skin) {
    return isStatic ? std::string() : "sprites/fish/tail_" + std::to_string(skin) + ".svg";
}

void RegisterFishTemplates() {
    ApplyFishLayerCollisions();
    for (int skin = 0; skin < FISH_SKIN_COUNT; ++skin)
        platform::Resources::RegisterTemplate(FISH_MOVING_TEMPLATE + std::to_string(skin),
                                              [skin](Transform* parent) {
                                                  // The skin is captured by value because the builder
                                                  // is stored and can run after the loop variable is
                                                  // gone.
                                                  return BuildFish(parent, {true, skin});
                                              });
    for (int skin = 0; skin < FISH_STATIC_SKIN_COUNT; ++skin)
        platform::Resources::RegisterTemplate(FishStaticTemplate(skin), [skin](Transform* parent) {
            // No ring is given, so the defaults of Look apply and BuildFish adds none.
            return BuildFish(parent, {false, skin});
        });
    platform::Resources::RegisterTemplate(FISH_TO_KEEP_TEMPLATE, [](Transform* parent) {
        return BuildFish(parent, {true, 0, "sprites/fish/keep_ring.svg", true});
    });
    platform::Resources::RegisterTemplate(FISH_TO_KEEP_STATIC_TEMPLATE, [](Transform* parent) {
        return BuildFish(parent, {false, 0, "sprites/fish/keep_ring.svg", true});
    });
    platform::Resources::RegisterTemplate(FISH_TO_GET_OUT_TEMPLATE, [](Transform* parent) {
        // Skin 2 with its ring drawn over the fish; the fish to keep use skin 0 with theirs
        // underneath.
        return BuildFish(parent, {true, 2, "sprites/fish/getout_ring.svg", false});
    });
    // The name BuildFish looks up for each fish's portal_prefab.
    platform::Resources::RegisterTemplate(FISH_PORTAL_TEMPLATE, BuildPortal);
}

}  // namespace game
