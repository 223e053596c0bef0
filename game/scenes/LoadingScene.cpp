/*
 * Draws the screen shown while the game starts: a lake backdrop, a title and a bar. Registration
 * stores a builder that runs when the scene loads; the builder needs the shade's template, so the
 * screen templates are registered first. It lays out the bar and hands its slider and an inactive
 * shade to LoadingCanvas, through whose fields both are reached from then on.
 */
#include "game/scenes/LoadingScene.h"

#include "game/scenes/ScreenTemplates.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/WaterEffectTemplates.h"
#include "game/ui/LoadingCanvas.h"
#include "game/ui/ShadowCanvas.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace game {
namespace {

using namespace ui_kit;

constexpr platform::Color BACKGROUND = platform::Color::Hex(0x4aa3df);
constexpr platform::Color FILL = platform::Color::Hex(0x5cc86a);
constexpr platform::Color TRACK = platform::Color::Hex(0x2f6490);
constexpr glm::vec2 BAR_SIZE{700.0f, 70.0f};

void BuildLoadingScene() {
    platform::Canvas* canvas = ScreenCanvas("LoadingCanvas", 0, nullptr);
    platform::RectTransform* root = canvas->rectTransform();
    Solid(Stretch("Background", root), BACKGROUND);
    AddLakeWithWater(root);
    AddBreathingTitle(
        Label(Box("Title", root, {0.0f, 220.0f}, {900.0f, 200.0f}), "DRAINFALL", 150.0f));
    platform::RectTransform* bar = Box("Bar", root, {0.0f, -120.0f}, BAR_SIZE);
    Rounded(bar, TRACK, 35.0f);
    platform::RectTransform* slider = platform::RectTransform::Create("Slider", bar);
    // Pinned to the bar's left edge at full height and zero wide, so nothing shows yet; widening
    // it to 350 of 700 uncovers the left half of the fill.
    slider->Set({0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // The fill is the whole rounded bar, shown as far as the slider reaches.
    slider->gameObject()->AddComponent<platform::RectMask2D>();
    platform::RectTransform* fill = platform::RectTransform::Create("Fill", slider);
    // Anchored to the slider's left edge with a fixed size, so the fill does not stretch and its
    // rounded ends keep their shape as the slider widens.
    fill->Set({0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, BAR_SIZE);
    Rounded(fill, FILL, 35.0f);
    Label(Box("Text", root, {0.0f, -230.0f}, {700.0f, 80.0f}), "LOADING...", 56.0f);

    auto* loading = canvas->gameObject()->AddComponent<LoadingCanvas>();
    loading->slider = slider;
    if (platform::GameObject* shade =
            platform::Instantiate(platform::Resources::Load(SHADOW_CANVAS_TEMPLATE))) {
        shade->SetActive(false);
        loading->shadowCanvas = shade->GetComponent<ShadowCanvas>();
    }
}

}  // namespace

void RegisterLoadingScene() {
    RegisterScreenTemplates();
    platform::SceneManager::RegisterScene(LOADING_SCENE, BuildLoadingScene);
}

}  // namespace game
