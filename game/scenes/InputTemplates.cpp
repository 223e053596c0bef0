/*
 * Builds the objects through which the player draws a fence, and wires them together. Two builder
 * functions assemble the input manager and the tutorial from child objects and store pointers to
 * those children in the component on each root. Both are registered as named templates, and
 * CreateInputManager instantiates them by name, then joins the input to a placeholder made from a
 * template that is registered elsewhere.
 */
#include "game/scenes/InputTemplates.h"

#include <memory>

#include "game/input/InputManager.h"
#include "game/input/Tutorial.h"
#include "game/level/FencePlaceholder.h"
#include "game/scenes/LevelTemplates.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Sprites.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace game {
namespace {

using platform::Color;

constexpr Color MARKER_COLOR = Color::Hex(0xffffff, 0.95f);
constexpr Color DOTS_COLOR = Color::Hex(0xffffff, 0.9f);
constexpr Color HINT_COLOR = Color::Hex(0xffffff, 0.6f);
constexpr float MARKER_SCALE = 1.2f;
constexpr float DOT_WIDTH = 0.35f;
constexpr float TUTORIAL_HAND_SCALE = 2.5f;
/// The hint line runs where the sliding hand's finger tip goes.
constexpr glm::vec3 HINT_FROM{-10.9f, 7.75f, 0.0f};
constexpr glm::vec3 HINT_TO{8.0f, 7.75f, 0.0f};

// Sorting orders: over the pool and its fences, around the placeholder (20) and its hand (21).
constexpr int ORDER_DOTS = 18;
constexpr int ORDER_MARKER = 19;
constexpr int ORDER_HINT = 18;
// One above the placeholder's hand (21), so the tutorial hand is drawn in front where the two
// overlap.
constexpr int ORDER_HINT_HAND = 22;

platform::GameObject* Marker(const char* name, platform::Transform* parent) {
    auto* marker = platform::GameObject::Create(name, parent);
    auto* sprite = marker->AddComponent<platform::SpriteRenderer>();
    sprite->sprite = platform::Sprites::Load("sprites/pole.svg", 64, 64);
    sprite->color = MARKER_COLOR;
    sprite->sortingOrder = ORDER_MARKER;
    // At 100 pixels a unit the 64-pixel post is 0.64 units wide, so this scale makes it about
    // 0.77.
    marker->transform()->SetLocalScale({MARKER_SCALE, MARKER_SCALE, 1.0f});
    // Markers and dotted line start inactive, so a newly built input draws nothing.
    marker->SetActive(false);
    return marker;
}

platform::GameObject* BuildInputManager(platform::Transform* parent) {
    auto* root = platform::GameObject::Create("InputManager", parent);
    auto* input = root->AddComponent<InputManager>();
    input->pole1 = Marker("Pole1", root->transform());
    input->pole2 = Marker("Pole2", root->transform());

    // The dots run along the line object's local y, which the input stretches between the
    // markers; they keep their spacing in world units whatever the stretch.
    auto* line = platform::GameObject::Create("Line", root->transform());
    auto* dots = line->AddComponent<platform::LineRenderer>();
    dots->useWorldSpace = false;
    // The ends are exactly one unit apart, so the line object's y scale equals the length in world
    // units: a scale of 5 spans markers 5 apart.
    dots->positions = {{0.0f, -0.5f, 0.0f}, {0.0f, 0.5f, 0.0f}};
    dots->pattern = platform::LinePattern::Dotted;
    dots->width = DOT_WIDTH;
    dots->SetColor(DOTS_COLOR);
    dots->sortingOrder = ORDER_DOTS;
    line->SetActive(false);
    input->line = line;
    input->lineMaterialScaleRenderer = dots;
    return root;
}

platform::GameObject* BuildTutorial(platform::Transform* parent) {
    auto* root = platform::GameObject::Create("Tutorial", parent);
    auto* tutorial = root->AddComponent<Tutorial>();

    auto* hand = platform::GameObject::Create("Hand", root->transform());
    auto* sprite = hand->AddComponent<platform::SpriteRenderer>();
    sprite->sprite = platform::Sprites::Load("sprites/hand.svg", 128, 160);
    sprite->sortingOrder = ORDER_HINT_HAND;
    hand->transform()->SetLocalScale({TUTORIAL_HAND_SCALE, TUTORIAL_HAND_SCALE, 1.0f});
    hand->transform()->SetLocalPosition(Tutorial::HAND_START);
    tutorial->gesture = hand;

    auto* line = platform::GameObject::Create("Line", root->transform());
    auto* dashes = line->AddComponent<platform::LineRenderer>();
    // Hand and hint both sit in the tutorial root's space, so moving the root keeps them aligned.
    dashes->useWorldSpace = false;
    dashes->positions = {HINT_FROM, HINT_TO};
    dashes->pattern = platform::LinePattern::Dashed;
    dashes->width = DOT_WIDTH;
    // A dash and a gap take 1.3 units, so the 18.9-unit hint holds about fourteen and a half
    // pairs.
    dashes->dashLength = 0.8f;
    dashes->gapLength = 0.5f;
    dashes->SetColor(HINT_COLOR);
    dashes->sortingOrder = ORDER_HINT;
    tutorial->line = line;
    return root;
}

}  // namespace

void RegisterInputTemplates() {
    platform::Resources::RegisterTemplate(INPUT_MANAGER_TEMPLATE, BuildInputManager);
    platform::Resources::RegisterTemplate(TUTORIAL_TEMPLATE, BuildTutorial);
}

InputManager* CreateInputManager(platform::Transform* parent) {
    // Registering on each call means both input templates are found below without earlier setup.
    // The placeholder's template is not among them and has to be registered before this call.
    RegisterInputTemplates();
    FencePlaceholder* placeholder = nullptr;
    if (const platform::Template* t = platform::Resources::FindTemplate(FENCE_PLACEHOLDER_TEMPLATE))
        if (platform::GameObject* made = platform::Instantiate(*t))
            placeholder = made->GetComponent<FencePlaceholder>();
    platform::Instantiate(TUTORIAL_TEMPLATE);

    platform::GameObject* root = platform::Instantiate(INPUT_MANAGER_TEMPLATE, parent);
    auto* input = root ? root->GetComponent<InputManager>() : nullptr;
    if (!input)
        return nullptr;
    // The builder leaves this link unset, so it is made here, once both objects exist. It is null
    // when the placeholder's template was not found.
    input->fencePlaceholder = placeholder;
    return input;
}

}  // namespace game
