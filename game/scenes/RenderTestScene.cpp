/*
 * Fills a fixed test picture for the renderer from flat meshes, sprites, text, a line and
 * particles. Border gives the outline that the pool mesh, the fences and the markers share, so a
 * change to it moves all three. One seeded generator passes from the markers to the fish and
 * labels, so their counts and the order of the draws decide what comes after them. Once the scene
 * is built, Swim and Overlay do their work each frame; Overlay is added only when the options ask
 * for it.
 */
#include "game/scenes/RenderTestScene.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "platform/render/Camera.h"
#include "platform/render/Draw.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Sprites.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace game {

using namespace platform;

namespace {

constexpr float TAU = 6.2831853f;

// The pool's border: a wobbly ellipse that fits a portrait screen seen from z = -10.
glm::vec2 Border(float t) {
    // Both waves complete whole turns as t runs from 0 to TAU, so the outline closes. The wobble
    // stays within 0.9 and 1.1, and the centre is (0, -0.3), which Pool and Markers repeat. At t =
    // 0 the wobble is 1 + 0.04 * cos(1) = 1.02, giving about (2.76, -0.3).
    const float wobble = 1.0f + 0.06f * std::sin(3 * t) + 0.04f * std::cos(5 * t + 1);
    return {2.7f * std::cos(t) * wobble, 3.9f * std::sin(t) * wobble - 0.3f};
}

// A small deterministic generator, so the scene is the same on every run.
struct Lcg {
    std::uint32_t s = 12345;
    float Next() {
        s = s * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly; divided by 2^24 they
        // give a value from 0 up to but not including 1.
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
};

class Swim final : public Behaviour {
  public:
    glm::vec2 centre{0.0f};
    float radius = 1, speed = 0.5f, phase = 0;

  protected:
    void Update() override {
        const float a = phase + Time::time() * speed;
        transform()->SetPosition(
            {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), -0.05f});
        // Turns the sprite's upper side into the direction of travel. At a = 0 with positive speed
        // the fish moves up and needs no turn; with negative speed it moves down, hence the extra
        // 180 degrees.
        transform()->SetEulerAngles({0, 0, glm::degrees(a) + (speed > 0 ? 0.0f : 180.0f)});
    }
};

class Overlay final : public Behaviour {
  protected:
    void Update() override {
        const float w = static_cast<float>(Screen::width());
        const float h = static_cast<float>(Screen::height());
        // Heights and text sizes scale with the screen's height against 960: at 1920 u is 2 and
        // the title is 68. The size tag inside the title needs the same factor by hand.
        const float u = h / 960.0f;
        static const SpritePtr panel = Sprites::RoundedRect(48, 48, 18);
        DrawList::Image(panel.get(), {w * 0.08f, h - 118 * u, w * 0.84f, 92 * u},
                        Color::Hex(0x0b1624, 0.55f));
        TextStyle title;
        title.size = 34 * u;
        title.effect = TextEffect::Shadow;
        title.effectDistance = 2 * u;
        DrawList::Text("Drain<color=#7fd3ff>fall</color>  <size=" + std::to_string(int(20 * u)) +
                           ">render test</size>",
                       title, {0, h - 96 * u, w, 48 * u});
        TextStyle small;
        small.size = 16 * u;
        small.bold = false;
        small.color = Color::Hex(0xbfd8ee);
        DrawList::Text(fmt::format("frame {}   {} x {}", Time::frameCount(), Screen::width(),
                                   Screen::height()),
                       small, {0, h - 118 * u, w, 24 * u});
    }
};

MaterialPtr Flat(Color c) {
    auto m = std::make_shared<Material>();
    m->color = c;
    return m;
}

void Pool(int segments) {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices.push_back({0, -0.3f, 0});
    mesh->colors.push_back(Color::Hex(0x2f9be0));
    for (int i = 0; i < segments; ++i) {
        const glm::vec2 p = Border(TAU * static_cast<float>(i) / static_cast<float>(segments));
        mesh->vertices.push_back({p, 0});
        mesh->colors.push_back(Color::Hex(0x2f9be0));
    }
    // A fan around vertex 0; the border starts at index 1. The modulo joins the last point to the
    // first: with 48 segments, i = 47 gives the triangle 0, 48, 1.
    for (int i = 0; i < segments; ++i)
        mesh->triangles.insert(mesh->triangles.end(), {0, 1 + i, 1 + (i + 1) % segments});
    mesh->RecalculateBounds();
    auto* go = GameObject::Create("Pool");
    go->AddComponent<MeshFilter>()->mesh = mesh;
    go->AddComponent<MeshRenderer>()->sharedMaterial = Flat(Color::White());
}

void Fences(int count) {
    auto bar = std::make_shared<Mesh>();
    // One unit long with its origin at the left end, so each fence places it at a, turns it
    // towards b and stretches x to the distance; all fences share this mesh.
    bar->vertices = {{0, -0.5f, 0}, {1, -0.5f, 0}, {1, 0.5f, 0}, {0, 0.5f, 0}};
    bar->colors = {Color::Hex(0xfff4d6), Color::Hex(0xfff4d6), Color::Hex(0xe8c98f),
                   Color::Hex(0xe8c98f)};
    bar->triangles = {0, 1, 2, 0, 2, 3};
    bar->RecalculateBounds();
    auto material = Flat(Color::White());
    const SpritePtr pole = Sprites::Circle(48);
    for (int i = 0; i < count; ++i) {
        const glm::vec2 a = Border(TAU * static_cast<float>(i) / static_cast<float>(count));
        const glm::vec2 b = Border(TAU * static_cast<float>(i + 1) / static_cast<float>(count));
        auto* fence = GameObject::Create("Fence");
        fence->transform()->SetPosition({a, -0.1f});
        fence->transform()->SetEulerAngles({0, 0, glm::degrees(std::atan2(b.y - a.y, b.x - a.x))});
        fence->transform()->SetLocalScale({glm::distance(a, b), 0.09f, 1});
        fence->AddComponent<MeshFilter>()->mesh = bar;
        fence->AddComponent<MeshRenderer>()->sharedMaterial = material;
        auto* post = GameObject::Create("Pole");
        post->transform()->SetPosition({a, -0.15f});
        post->transform()->SetLocalScale(glm::vec3(0.4f));
        auto* s = post->AddComponent<SpriteRenderer>();
        s->sprite = pole;
        s->color = Color::Hex(0x8a5a2b);
        s->sortingOrder = 1;
    }
}

void Markers(int count, Lcg& rng) {
    const SpritePtr dot = Sprites::Circle(32);
    const Color palette[] = {Color::Hex(0xffd54f), Color::Hex(0xff8a65), Color::Hex(0xf06292),
                             Color::Hex(0xaed581), Color::Hex(0xffffff)};
    for (int i = 0; i < count; ++i) {
        const float t = rng.Next() * TAU;
        // The square root spreads the markers evenly over the area; without it they would crowd
        // the middle. The factor 0.88 keeps them clear of the border.
        const float r = std::sqrt(rng.Next()) * 0.88f;
        const glm::vec2 edge = Border(t);
        auto* go = GameObject::Create("Marker");
        // Scales about the pool's centre at y = -0.3, not about the origin: an edge at y = 3.6
        // with r = 0.5 gives 3.9 * 0.5 - 0.3 = 1.65.
        go->transform()->SetPosition({edge.x * r, (edge.y + 0.3f) * r - 0.3f, -0.02f});
        go->transform()->SetLocalScale(glm::vec3(0.42f));
        auto* s = go->AddComponent<SpriteRenderer>();
        s->sprite = dot;
        s->color = palette[i % 5];
    }
}

void FishAndLabels(int fish, int labels, Lcg& rng) {
    // Pixels that one world unit covers 10 units in front of the camera, with a 60-degree vertical
    // field of view. At height 1920 it is 960 / (0.577 * 10) = 166, so a fish is 91 pixels wide.
    const float pixelsPerUnit =
        0.5f * static_cast<float>(Screen::height()) / (std::tan(glm::radians(30.0f)) * 10.0f);
    for (int i = 0; i < fish; ++i) {
        // Rasterised at the size it is seen, so the software renderer never scales it.
        const int w = static_cast<int>(0.55f * pixelsPerUnit);
        auto* go = GameObject::Create("Fish");
        auto* s = go->AddComponent<SpriteRenderer>();
        if (auto body =
                Sprites::Load("sprites/fish/body_" + std::to_string(i % 7) + ".svg", w, 0)) {
            // A copy, so the scale set here does not reach the sprite that Load returned. A fish
            // whose picture fails to load still draws its random numbers, and the labels stay
            // where they were.
            auto seen = std::make_shared<Sprite>(*body);
            seen->pixelsPerUnit = pixelsPerUnit;
            s->sprite = seen;
        }
        s->sortingOrder = 2;
        auto* swim = go->AddComponent<Swim>();
        swim->centre = {rng.Next() * 2 - 1, rng.Next() * 3 - 1.8f};
        swim->radius = 0.5f + rng.Next();
        swim->speed = (i % 2 ? -1.0f : 1.0f) * (0.3f + 0.3f * rng.Next());
        swim->phase = rng.Next() * TAU;
    }
    const char* texts[] = {"+1", "x2", "x3", "÷2", "?"};
    for (int i = 0; i < labels; ++i) {
        auto* go = GameObject::Create("Label");
        go->transform()->SetPosition({rng.Next() * 4 - 2, rng.Next() * 5.6f - 3.1f, -0.2f});
        auto* t = go->AddComponent<TextMesh>();
        t->text = texts[i % 5];
        t->style.size = 30;
        t->style.effect = TextEffect::Outline;
        t->style.effectColor = Color::Hex(0x12304a);
        t->style.effectDistance = 2;
        t->size = {1, 0.5f};
        t->sortingOrder = 3;
    }
}

}  // namespace

void BuildRenderTestScene(const RenderTestOptions& options) {
    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = Color::Hex(0x173042);

    Lcg rng;
    Pool(48);
    Fences(options.fences);
    Markers(options.markers, rng);
    FishAndLabels(options.fish, options.labels, rng);

    auto* cut = GameObject::Create("Cut")->AddComponent<LineRenderer>();
    cut->positions = {{-2.6f, 1.6f, -0.3f}, {2.5f, -0.9f, -0.3f}};
    cut->width = 0.07f;
    cut->SetColor(Color::Hex(0x0b2a44));
    cut->pattern = LinePattern::Dashed;
    cut->dashLength = 0.22f;
    cut->gapLength = 0.12f;
    cut->sortingOrder = 4;

    auto* splash = GameObject::Create("Splash");
    splash->transform()->SetPosition({1.2f, -2.6f, -0.3f});
    auto* ps = splash->AddComponent<ParticleSystem>();
    ps->looping = true;
    ps->rateOverTime = 40;
    ps->startLifetime = {0.6f, 1.0f};
    ps->startSpeed = {0.6f, 1.4f};
    ps->startSize = {0.08f, 0.16f};
    ps->shape = ParticleShape::Cone;
    ps->gravityModifier = 0.15f;
    ps->colorOverLifetimeEnd = Color::White().WithAlpha(0);
    ps->sortingOrder = 5;

    if (options.overlay)
        GameObject::Create("Overlay")->AddComponent<Overlay>();
}

void RegisterRenderTestScene(const RenderTestOptions& options) {
    // The options are copied into the closure, because the builder runs at a later load, when the
    // caller's object may be gone.
    SceneManager::RegisterScene("RenderTest", [options] { BuildRenderTestScene(options); });
}

}  // namespace game
