// The chest room as scene data. The panel is one canvas over the game (above the end screens
// and the error popup, below the no-internet screen, the shade and the pause), laid out for the
// 1080 x 1920 reference in a content box that shrinks to fit any screen: the title and the
// diamond counter, the best prize, the grid of chests, the row of keys, and the video and
// no-thanks buttons. The large areas are drawn as generated rounded boxes; pictures stay small.
//
// Rewards of one visit. Every chest opened hands out the next entry of the visit's list: the
// ordinary rewards below plus the best reward, shuffled afresh for each visit. The list holds
// ten entries for the nine chests, so one reward (perhaps the best) stays in the list unopened.
//
//   | reward   | diamonds | picture          |
//   |----------|----------|------------------|
//   | ordinary | 10       | diamond.svg      |
//   | ordinary | 15       | diamond.svg      |
//   | ordinary | 20       | diamond.svg      |
//   | ordinary | 25       | diamond.svg      |
//   | ordinary | 30       | diamond.svg      |
//   | ordinary | 40       | diamond.svg      |
//   | ordinary | 50       | diamond.svg      |
//   | ordinary | 60       | diamond.svg      |
//   | ordinary | 75       | diamond.svg      |
//   | best     | 250      | diamond_pile.svg |
//
// A full visit (nine chests, two video refills) pays between 325 and 565 diamonds; a visit
// without a video pays three rewards, 45 to 385.

#include "game/scenes/ChestRoomTemplates.h"

#include <algorithm>
#include <array>
#include <string>

#include <fmt/format.h>

#include "game/audio/SoundRecipes.h"
#include "game/meta/BestRewardArea.h"
#include "game/meta/Chest.h"
#include "game/meta/ChestArea.h"
#include "game/meta/ChestItemView.h"
#include "game/meta/ChestRoomAdapter.h"
#include "game/meta/ChestRoomKeysManager.h"
#include "game/meta/ChestRoomView.h"
#include "game/meta/DiamondCounter.h"
#include "game/meta/KeyArea.h"
#include "game/meta/KeyCanvas.h"
#include "game/scenes/BallTemplates.h"
#include "game/scenes/UiKit.h"
#include "game/ui/FitToParent.h"
#include "platform/render/Sprites.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

using namespace ui_kit;
using platform::Color;
using platform::RectTransform;

/// Over the end screens (10) and the error popup (20), under the no-internet screen (30).
constexpr int ORDER_CHEST_ROOM = 25;
/// Over the HUD (0), the home screen (1) and the end screens (10): a key often reaches the cup
/// after the cut that won the level.
constexpr int ORDER_KEY_ROW = 15;

constexpr Color ROOM = Color::Hex(0x1b2f4a);
constexpr Color ROOM_PANEL = Color::Hex(0x0d1b2a, 0.45f);
constexpr Color VIOLET = Color::Hex(0xd58bff);

constexpr glm::vec2 CONTENT{1000.0f, 1640.0f};
constexpr float CHEST_WIDTH = 240.0f;
constexpr float KEY_SLOT = 120.0f;

platform::AudioClipPtr Sound(SoundRecipe recipe) {
    static std::array<platform::AudioClipPtr, SoundRecipes::ALL.size()> made;
    platform::AudioClipPtr& clip = made[static_cast<std::size_t>(recipe)];
    if (!clip)
        clip = SoundRecipes::MakeInBackground(recipe);
    return clip;
}

platform::Image* NoTouch(platform::Image* image) {
    image->raycastTarget = false;
    return image;
}

/// A rounded box that takes no touch. A small one is drawn from one picture of its own size
/// (the software renderer can leave a seam between the slices of a scaled nine-slice box); a
/// large one stays sliced (large pictures tear).
platform::Image* Plate(RectTransform* box, Color color, float radius) {
    platform::Image* image = NoTouch(Rounded(box, color, radius));
    if (box->sizeDelta().x < 700.0f)
        image->type = platform::Image::Type::Simple;
    return image;
}

// ---- a chest and a key slot ------------------------------------------------------------------

platform::GameObject* BuildChest(platform::Transform* parent) {
    RectTransform* root = Box("Chest", parent, {0.0f, 0.0f}, {CHEST_WIDTH, 220.0f});
    auto* chest = root->gameObject()->AddComponent<Chest>();

    RectTransform* light = Box("Light", root, {0.0f, 10.0f}, {340.0f, 340.0f});
    chest->light = NoTouch(Picture(light, "chest_light.svg", 340));
    chest->light->color = Color::Hex(0xffd75a);
    light->gameObject()->SetActive(false);

    // The lid thrown back, behind the body: shown once the chest is open.
    RectTransform* thrown = Box("OpenLid", root, {0.0f, 82.0f}, {250.0f, 110.0f});
    platform::Image* thrownLid = NoTouch(Picture(thrown, "chest_lid.svg", 250));
    thrownLid->color = Color::Hex(0xb0a090);
    thrown->SetLocalScale({1.0f, -0.55f, 1.0f});
    thrown->gameObject()->SetActive(false);
    chest->openLid = thrown->gameObject();

    RectTransform* base = Box("Base", root, {0.0f, -25.0f}, {CHEST_WIDTH, 165.0f});
    platform::Image* body = Picture(base, "chest_base.svg", static_cast<int>(CHEST_WIDTH));
    auto* button = root->gameObject()->AddComponent<platform::Button>();
    button->targetGraphic = body;
    button->onClick.Add(On(chest, &Chest::OnTapped));

    // The content, its parts in the order the item view expects.
    RectTransform* content = Stretch("Content", root);
    auto* item = content->gameObject()->AddComponent<ChestItemView>();
    chest->itemView = item;
    RectTransform* special = Box("Special", content, {0.0f, 0.0f}, {280.0f, 280.0f});
    auto* ring = special->gameObject()->AddComponent<platform::Image>();
    ring->sprite = platform::Sprites::Ring(280, 16.0f);
    ring->color = VIOLET;
    ring->raycastTarget = false;
    RectTransform* lid = Box("Closed", content, {0.0f, 52.0f}, {250.0f, 110.0f});
    NoTouch(Picture(lid, "chest_lid.svg", 250));
    chest->lid = lid;
    RectTransform* gems = Box("Diamonds", content, {0.0f, -15.0f}, {230.0f, 90.0f});
    Plate(gems, Color::Hex(0x0d1b2a, 0.6f), 30.0f);
    FittedLabel(Box("Amount", gems, {-30.0f, 0.0f}, {140.0f, 80.0f}), "0", 64.0f, GOLD);
    chest->diamondIcon =
        NoTouch(Picture(Box("Gem", gems, {70.0f, 0.0f}, {70.0f, 70.0f}), "diamond.svg", 70));
    RectTransform* itemGroup = Box("Item", content, {0.0f, 60.0f}, {160.0f, 160.0f});
    Box("Holder", itemGroup, {0.0f, 0.0f}, {160.0f, 160.0f});
    item->SetData({}, false);
    return root->gameObject();
}

platform::GameObject* BuildKeySlot(platform::Transform* parent) {
    RectTransform* slot = Box("Key", parent, {0.0f, 0.0f}, {KEY_SLOT, KEY_SLOT});
    NoTouch(Picture(slot, "key_dim.svg", static_cast<int>(KEY_SLOT)));
    return slot->gameObject();
}

// ---- the panel -------------------------------------------------------------------------------

platform::GameObject* BuildChestRoom(platform::Transform* parent) {
    platform::Canvas* canvas = ScreenCanvas("ChestRoom", ORDER_CHEST_ROOM, parent);
    RectTransform* root = canvas->rectTransform();
    auto* room = canvas->gameObject()->AddComponent<ChestRoomAdapter>();
    room->canvasGroup = canvas->GetComponent<platform::CanvasGroup>();
    room->defaultRewards = DefaultChestRewards();
    room->defaultBestReward = DefaultBestChestReward();
    room->BigGemSound = Sound(SoundRecipe::Star);

    Solid(Stretch("Backdrop", root), ROOM);
    RectTransform* content = Box("Content", root, {0.0f, 0.0f}, CONTENT);
    content->gameObject()->AddComponent<FitToParent>();

    FittedLabel(Box("Title", content, {-40.0f, 760.0f}, {600.0f, 120.0f}), "CHEST ROOM", 96.0f,
                GOLD);

    // The diamonds saved, counted up as the opened chests' diamonds land.
    RectTransform* counterBox = Box("Diamonds", content, {390.0f, 760.0f}, {200.0f, 96.0f});
    Plate(counterBox, ROOM_PANEL, 40.0f);
    auto* counter = counterBox->gameObject()->AddComponent<DiamondCounter>();
    RectTransform* counterGem = Box("Gem", counterBox, {-60.0f, 0.0f}, {72.0f, 72.0f});
    NoTouch(Picture(counterGem, "diamond.svg", 72));
    counter->target = counterGem;
    counter->label =
        FittedLabel(Box("Count", counterBox, {30.0f, 0.0f}, {110.0f, 70.0f}), "0", 52.0f);

    // The best prize of the visit.
    RectTransform* best = Box("BestReward", content, {0.0f, 590.0f}, {640.0f, 190.0f});
    Plate(best, ROOM_PANEL, 48.0f);
    auto* bestArea = best->gameObject()->AddComponent<BestRewardArea>();
    RectTransform* bestPicture = Box("Picture", best, {-210.0f, 0.0f}, {160.0f, 160.0f});
    bestArea->image = NoTouch(Picture(bestPicture, "diamond_pile.svg", 160));
    FittedLabel(Box("Caption", best, {70.0f, 38.0f}, {400.0f, 70.0f}), "BEST PRIZE", 56.0f, VIOLET);
    FittedLabel(Box("Amount", best, {70.0f, -42.0f}, {440.0f, 80.0f}),
                fmt::format("{} DIAMONDS", DefaultBestChestReward().Amount), 48.0f);

    // The grid, the keys, the buttons.
    RectTransform* grid = Box("ChestArea", content, {0.0f, 80.0f}, {960.0f, 800.0f});
    Plate(grid, ROOM_PANEL, 56.0f);
    auto* area = grid->gameObject()->AddComponent<ChestArea>();
    area->chest_prefab = platform::Resources::Load(CHEST_TEMPLATE);
    area->cellWidth = 300.0f;
    area->cellHeight = 255.0f;
    area->counter = counter;

    RectTransform* keysBox = Box("KeyArea", content, {0.0f, -420.0f}, {560.0f, 160.0f});
    Plate(keysBox, ROOM_PANEL, 60.0f);
    auto* keys = keysBox->gameObject()->AddComponent<KeyArea>();
    keys->key_prefab = platform::Resources::Load(CHEST_KEY_SLOT_TEMPLATE);
    keys->litSprite = platform::Sprites::Load("ui/key.svg", static_cast<int>(KEY_SLOT), 0);
    keys->dimSprite = platform::Sprites::Load("ui/key_dim.svg", static_cast<int>(KEY_SLOT), 0);
    area->keyArea = keys;

    RectTransform* video = Box("MoreKeys", content, {0.0f, -600.0f}, {560.0f, 170.0f});
    MakeButton(video, "button.svg", "", 0.0f, On(room, &ChestRoomAdapter::OnRVClicked));
    NoTouch(Picture(Box("Video", video, {-200.0f, 14.0f}, {110.0f, 110.0f}), "video.svg", 110));
    FittedLabel(Box("Caption", video, {50.0f, 14.0f}, {380.0f, 100.0f}), "+3 KEYS", 64.0f);
    room->rvButton = video->gameObject();

    RectTransform* no = Box("NoThanks", content, {0.0f, -760.0f}, {400.0f, 120.0f});
    MakeButton(no, "button_grey.svg", "NO, THANKS", 48.0f,
               On(room, &ChestRoomAdapter::OnNoThanksClicked));
    room->noThanksButton = no->gameObject();

    // The diamonds fly over everything else.
    RectTransform* fly = Stretch("FlyingDiamonds", root);
    area->flyLayer = fly;

    auto* view = content->gameObject()->AddComponent<ChestRoomView>();
    view->adapter = room;
    view->chestArea = area;
    view->keyArea = keys;
    view->bestRewardArea = bestArea;
    view->ChestOpenSound = Sound(SoundRecipe::Bonus);
    view->keysMax = CHEST_ROOM_KEYS_MAX;
    view->chestsMax = CHEST_ROOM_CHESTS_MAX;
    room->chestRoomView = view;
    return canvas->gameObject();
}

}  // namespace

std::vector<RewardInfo> DefaultChestRewards() {
    const platform::SpritePtr gem = platform::Sprites::Load("ui/diamond.svg", 160, 0);
    std::vector<RewardInfo> rewards;
    for (const std::int32_t amount : {10, 15, 20, 25, 30, 40, 50, 60, 75})
        rewards.push_back({gem, amount});
    return rewards;
}

RewardInfo DefaultBestChestReward() {
    return {platform::Sprites::Load("ui/diamond_pile.svg", 160, 0), 250};
}

namespace {

platform::GameObject* BuildChestRoomKeysManager(platform::Transform* parent) {
    platform::GameObject* go = platform::GameObject::Create("ChestRoomKeysManager", parent);
    auto* manager = go->AddComponent<ChestRoomKeysManager>();
    manager->chestRoomPanel = platform::Resources::Load(CHEST_ROOM_TEMPLATE);
    manager->KeyPrefab = platform::Resources::Load(KEY_TEMPLATE);
    return go;
}

platform::GameObject* BuildKeyCanvas(platform::Transform* parent) {
    platform::Canvas* canvas = ScreenCanvas("KeyCanvas", ORDER_KEY_ROW, parent);
    canvas->GetComponent<platform::CanvasGroup>()->blocksRaycasts = false;
    auto* row = canvas->gameObject()->AddComponent<KeyCanvas>();
    RectTransform* box =
        Box("Root", canvas->rectTransform(), {0.5f, 1.0f}, {0.0f, -500.0f}, {520.0f, 170.0f});
    Plate(box, ROOM.WithAlpha(0.92f), 60.0f);
    constexpr int SLOTS = 3;
    for (int i = 0; i < SLOTS; ++i) {
        const glm::vec2 at{(static_cast<float>(i) - 1.0f) * 150.0f, 0.0f};
        RectTransform* dim = Box(fmt::format("Dim{}", i), box, at, {KEY_SLOT, KEY_SLOT});
        NoTouch(Picture(dim, "key_dim.svg", static_cast<int>(KEY_SLOT)));
        RectTransform* lit = Box(fmt::format("Lit{}", i), box, at, {KEY_SLOT, KEY_SLOT});
        NoTouch(Picture(lit, "key.svg", static_cast<int>(KEY_SLOT)));
        row->DisabledKeys.emplace_back(dim->gameObject());
        row->EnableKeys.emplace_back(lit->gameObject());
    }
    row->Root = box->gameObject();
    return canvas->gameObject();
}

}  // namespace

void RegisterChestRoomTemplates() {
    platform::Resources::RegisterTemplate(CHEST_TEMPLATE, BuildChest);
    platform::Resources::RegisterTemplate(CHEST_KEY_SLOT_TEMPLATE, BuildKeySlot);
    platform::Resources::RegisterTemplate(CHEST_ROOM_TEMPLATE, BuildChestRoom);
    platform::Resources::RegisterTemplate(CHEST_ROOM_KEYS_MANAGER_TEMPLATE,
                                          BuildChestRoomKeysManager);
    platform::Resources::RegisterTemplate(KEY_CANVAS_TEMPLATE, BuildKeyCanvas);
}

}  // namespace game
