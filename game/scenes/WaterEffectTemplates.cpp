#include "game/scenes/WaterEffectTemplates.h"

#include <string>

#include "game/diagnostics/DevelopmentModeOnly.h"
#include "game/quality/RenderParticlesEffect.h"
#include "game/scenes/UiKit.h"
#include "game/ui/PhotoWaterWaves.h"
#include "game/ui/ScreenRig.h"
#include "game/ui/StarsWinAnimation.h"
#include "game/ui/UIScaleWave.h"
#include "game/ui/WaveMeshEffect.h"
#include "game/ui/WavesProgress.h"
#include "game/ui/testWaterWavesGUI.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprites.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

using platform::Color;
using platform::RectTransform;

/// A band across the bottom of `parent`, `height` tall, its bottom edge `bottom` above the
/// parent's (it stretches with the parent's width).
RectTransform* BottomBand(const std::string& name, RectTransform* parent, float bottom,
                          float height) {
    RectTransform* rt = RectTransform::Create(name, parent);
    // Pivot in the middle, so a band turns over in place.
    rt->Set({0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.5f}, {0.0f, bottom + height * 0.5f},
            {0.0f, height});
    return rt;
}

platform::Image* Plain(RectTransform* box, Color color) {
    auto* image = box->gameObject()->AddComponent<platform::Image>();
    image->color = color;
    image->raycastTarget = false;
    return image;
}

// The lake: the picture above, the water below, both the screen's width.
constexpr float LAKE_BOTTOM = 0.0f;
constexpr float WATER_HEIGHT = 290.0f;
constexpr float PICTURE_HEIGHT = 260.0f;

// The win screen's sparkles: the particle camera's view is 6 x 3 units, shown in an image of
// 640 x 320 reference units, far below the pool where no world camera looks.
constexpr float BURST_VIEW_HALF_HEIGHT = 1.5f;
constexpr glm::vec2 BURST_IMAGE{640.0f, 320.0f};
constexpr glm::vec3 BURST_RIG_AT{0.0f, -5000.0f, 0.0f};

}  // namespace

void AddBreathingTitle(platform::Text* title) {
    auto* wave = title->gameObject()->AddComponent<UIScaleWave>();
    // A long title across the screen: a gentle swell keeps it on screen.
    wave->_speed = 2.0f;
    wave->_amount = 0.025f;
}

void AddLakeWithWater(RectTransform* root) {
    RectTransform* lake = BottomBand("Lake", root, LAKE_BOTTOM, WATER_HEIGHT + PICTURE_HEIGHT);
    RectTransform* picture = BottomBand("Picture", lake, WATER_HEIGHT, PICTURE_HEIGHT);
    platform::Image* normal = Plain(picture, Color::White());
    RectTransform* below = BottomBand("Background", lake, 0.0f, WATER_HEIGHT);
    platform::Image* background = Plain(below, Color::Hex(0x9fd0f0));
    RectTransform* water = BottomBand("Water", lake, 0.0f, WATER_HEIGHT);
    platform::Image* waves = Plain(water, Color::Hex(0xb4dcf6));
    auto* mesh = water->gameObject()->AddComponent<WaveMeshEffect>();
    mesh->waveHeight = 5.0f;
    mesh->waveLength = 320.0f;
    mesh->speed = 1.8f;
    mesh->sideways = 0.8f;

    auto* photo = lake->gameObject()->AddComponent<PhotoWaterWaves>();
    const platform::SpritePtr lakePicture = platform::Sprites::Load("ui/lake_picture.svg", 720, 0);
    const platform::SpritePtr lakeWater = platform::Sprites::Load("ui/lake_water.svg", 720, 0);
    photo->photoSprite = lakePicture;
    photo->imageNormal = normal;
    photo->imageWaves = waves;
    photo->waves = mesh;
    photo->imageBackground = background;

    auto* panel = platform::GameObject::Create("WaterWavesPanel", lake);
    panel->AddComponent<DevelopmentModeOnly>();
    auto* gui = panel->AddComponent<testWaterWavesGUI>();
    gui->photoWaterWaves = photo;
    gui->items = {{"Mirror", lakePicture, nullptr}, {"Lake", lakePicture, lakeWater}};
}

void AddDrainingWater(RectTransform* root) {
    constexpr float HEIGHT = 260.0f;
    RectTransform* band = BottomBand("DrainingWater", root, 0.0f, HEIGHT);
    // The layers sit in the middle of the band and sink 50 units as it drains; they reach
    // below the band so its bottom never shows.
    const auto layer = [&](const char* name, Color color, float waveLength, float speed) {
        RectTransform* rt = RectTransform::Create(name, band);
        rt->Set({0.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, HEIGHT + 100.0f});
        Plain(rt, color);
        auto* mesh = rt->gameObject()->AddComponent<WaveMeshEffect>();
        mesh->pinBottom = true;
        mesh->waveLength = waveLength;
        mesh->speed = speed;
        return mesh;
    };
    auto* progress = band->gameObject()->AddComponent<WavesProgress>();
    progress->wavesBack = layer("WavesBack", Color::Hex(0x5fb8e8, 0.65f), 380.0f, 1.4f);
    progress->wavesFront = layer("WavesFront", Color::Hex(0x2f86c4, 0.9f), 270.0f, -2.0f);
    progress->txtProgress =
        ui_kit::Label(ui_kit::Box("Percent", band, {0.0f, -20.0f}, {300.0f, 90.0f}), "100%", 64.0f);
}

void AddStarBursts(RectTransform* starsBox, StarsWinAnimation* stars) {
    // Over the stars, as they pop in.
    RectTransform* screen = ui_kit::Box("StarBursts", starsBox, {0.0f, 0.0f}, BURST_IMAGE);
    platform::Image* image = Plain(screen, Color::White());

    auto* rig = platform::GameObject::Create("StarBurstsRig");
    rig->transform()->SetPosition(BURST_RIG_AT);
    auto* camera = rig->AddComponent<platform::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = BURST_VIEW_HALF_HEIGHT;
    camera->cullingMask = 1u << LAYER_SCREEN_PARTICLES;
    camera->backgroundColor = Color::Clear();
    camera->depth = -2.0f;
    auto* effect = rig->AddComponent<RenderParticlesEffect>();
    effect->particlesCamera = camera;
    effect->imageResolution = {256, 128};
    effect->targetImage = image;
    starsBox->gameObject()->AddComponent<ScreenRig>()->rig = rig;

    const float unitsPerReference = 2.0f * BURST_VIEW_HALF_HEIGHT / BURST_IMAGE.y;
    const platform::SpritePtr sparkle = platform::Sprites::Load("ui/star.svg", 48, 0);
    for (std::size_t i = 0; i < stars->stars.size(); ++i) {
        platform::Image* star = stars->stars[i].get();
        if (!star)
            continue;
        auto* go = platform::GameObject::Create("Burst", rig->transform());
        go->layer = LAYER_SCREEN_PARTICLES;
        const glm::vec3 at = star->transform()->localPosition();
        go->transform()->SetLocalPosition(
            {at.x * unitsPerReference, at.y * unitsPerReference, 5.0f});
        auto* burst = go->AddComponent<platform::ParticleSystem>();
        burst->playOnAwake = false;
        burst->looping = false;
        burst->duration = 0.6f;
        burst->bursts = {{0.0f, 22}};
        burst->maxParticles = 28;
        burst->randomSeed = static_cast<std::uint32_t>(7 + i);
        burst->radius = 0.3f;
        burst->startSpeed = {1.4f, 3.2f};
        burst->startLifetime = {0.6f, 1.0f};
        burst->startSize = {0.35f, 0.7f};
        burst->gravityModifier = 0.12f;
        burst->startColorMin = Color::Hex(0xffd54a);
        burst->startColorMax = Color::Hex(0xfff3b0);
        // They shrink away rather than fade: the texture keeps colour and cover apart, so a
        // half-transparent sparkle would come out dark.
        burst->sizeOverLifetimeEnd = 0.0f;
        burst->useUnscaledTime = true;
        burst->sprite = sparkle;
        stars->particles[i] = burst;
    }
}

}  // namespace game
