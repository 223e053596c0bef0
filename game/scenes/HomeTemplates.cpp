// The home screen and the screens it opens, as scene data. Laid out for the 1080 x 1920
// reference and kept inside the narrowest (978 wide, 9:19.5) and the shortest (1662 high, 3:4)
// canvases; large panels are drawn as plain shapes with small rounded corners, which the
// software renderer draws whole at any size.

#include "game/scenes/HomeTemplates.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include <fmt/format.h>

#include "game/scenes/BallTemplates.h"
#include "game/scenes/FishTemplates.h"
#include "game/scenes/ScreenTemplates.h"
#include "game/scenes/UiKit.h"
#include "game/ui/AddxBallsButtonRV.h"
#include "game/ui/DiamondBar.h"
#include "game/ui/FishCell.h"
#include "game/ui/FitToParent.h"
#include "game/ui/HomeCanvas.h"
#include "game/ui/InGameMultiplierRVButton.h"
#include "game/ui/LeaderboardCanvas.h"
#include "game/ui/LeaderboardCell.h"
#include "game/ui/LeaderboardPopup.h"
#include "game/ui/SettingsCanvas.h"
#include "game/ui/ShopCanvas.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprites.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecyclingScrollList.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace game {
namespace {

using namespace ui_kit;
using platform::Color;
using platform::RectTransform;

// Passed to ScreenCanvas as each canvas's order. Home has the lowest number, the shop a higher
// one, and the settings and leaderboard share the highest, so the order number alone does not rank
// those two against each other.
constexpr int ORDER_HOME = 1;
constexpr int ORDER_SHOP = 5;
constexpr int ORDER_POPUP = 6;

constexpr Color CYAN = Color::Hex(0x7fe7ff);
constexpr Color HINT = Color::Hex(0x2b4f75);
constexpr Color ROW = Color::Hex(0xd9ecfb);
constexpr Color ROW_RANK = Color::Hex(0x9cc3e6);

/// A gentle endless pulse of its object while enabled.
class Pulse final : public platform::Behaviour {
  public:
    // Both values are read only in OnEnable, so a change made while the pulse is running counts
    // from the next time the object is enabled.
    float scale = 1.08f;
    float seconds = 0.6f;

  protected:
    // The scale is put back to 1 before the tween starts, so the pulse swings between 1 and the
    // target wherever an earlier run left off. With the defaults it grows to 1.08 in 0.6 s and
    // takes another 0.6 s to shrink back.
    void OnEnable() override {
        transform()->SetLocalScale(glm::vec3{1.0f});
        platform::TweenScale(transform(), scale, seconds)
            .SetEase(platform::Ease::InOutSine)
            .SetLoops(-1, platform::LoopType::Yoyo);
    }
    // An endless tween never finishes by itself, so it has to be stopped here. The kill comes
    // before the reset because a running tween would write its own scale over the 1. It goes by
    // transform, so no tween handle has to be stored.
    void OnDisable() override {
        platform::Tween::Kill(transform());
        transform()->SetLocalScale(glm::vec3{1.0f});
    }
};

/// A decoration that lets touches through to the pool.
platform::Image* Quiet(platform::Image* image) {
    // The same pointer is returned so that the call can wrap Picture, Rounded or Solid in place.
    // The image must not be null.
    image->raycastTarget = false;
    return image;
}

/// A rounded panel of any size: plain rectangles with four small rounded corners.
void RoundedPanel(RectTransform* box, Color color, float radius) {
    // The box must have its full size in sizeDelta, which holds for a fixed-size box but not for a
    // stretched one. Both sides must be longer than twice the radius, or the strips below get zero
    // or negative sizes. For 860 x 1080 and radius 48, the middle is 764 x 1080 and each side
    // strip 48 x 984 at x = -406 or 406, so the straight pieces meet edge to edge.
    const glm::vec2 size = box->sizeDelta();
    Solid(Box("Middle", box, {0.0f, 0.0f}, {size.x - 2.0f * radius, size.y}), color);
    Solid(Box("Left", box, {-(size.x - radius) / 2.0f, 0.0f}, {radius, size.y - 2.0f * radius}),
          color);
    Solid(Box("Right", box, {(size.x - radius) / 2.0f, 0.0f}, {radius, size.y - 2.0f * radius}),
          color);
    // The circle sprite takes a whole number of pixels, while the corner boxes keep the exact
    // float size; radius 48 gives 96 for both. Each circle's centre lies one radius in from both
    // edges, at (±382, ±492) for an 860 x 1080 box.
    const int d = static_cast<int>(2.0f * radius);
    for (const glm::vec2 corner :
         {glm::vec2{-1, -1}, glm::vec2{1, -1}, glm::vec2{-1, 1}, glm::vec2{1, 1}}) {
        RectTransform* c =
            Box("Corner", box,
                {corner.x * (size.x / 2.0f - radius), corner.y * (size.y / 2.0f - radius)},
                {2.0f * radius, 2.0f * radius});
        auto* image = c->gameObject()->AddComponent<platform::Image>();
        image->sprite = platform::Sprites::Circle(d);
        image->color = color;
    }
}

/// A white popup panel over a soft shadow.
RectTransform* Panel(platform::Transform* parent, glm::vec2 size) {
    // The returned box draws nothing itself. Shadow and face are its first children, so whatever
    // the caller adds afterwards lies over the face, and moving or scaling the box carries all of
    // it along.
    RectTransform* panel = Box("Popup", parent, {0.0f, 0.0f}, size);
    RoundedPanel(Box("Shadow", panel, {0.0f, -14.0f}, size), Color::Hex(0x0d1b2a, 0.35f), 48.0f);
    RoundedPanel(Box("Face", panel, {0.0f, 0.0f}, size), Color::Hex(0xf7fbff), 48.0f);
    return panel;
}

/// A round icon button: the green disc with a picture from assets/ui on it.
platform::Button* IconButton(RectTransform* box, const std::string& icon,
                             std::function<void()> onClick, platform::Image** iconOut = nullptr) {
    // The button gets an empty caption because the picture takes its place. The picture is added
    // after the button's own parts and ignores touches, so a tap on it still reaches the button.
    platform::Button* button = MakeButton(box, "icon_button.svg", "", 0.0f, std::move(onClick));
    // Taken from the width alone, so the box is expected to be square. A 150 box gives a picture
    // of 93, and a 140 box gives 86.8, whose sprite is requested at 86.
    const float side = box->sizeDelta().x * 0.62f;
    platform::Image* picture =
        Picture(Box("Icon", box, {0.0f, 4.0f}, {side, side}), icon, static_cast<int>(side));
    picture->raycastTarget = false;
    if (iconOut)
        *iconOut = picture;
    return button;
}

/// A gem and the saved diamonds.
DiamondBar* BuildDiamondBar(platform::Transform* parent, glm::vec2 position) {
    RectTransform* box = Box("DiamondBar", parent, position, {320.0f, 110.0f});
    Rounded(box, Color::Hex(0x0d1b2a, 0.5f), 40.0f);
    auto* bar = box->gameObject()->AddComponent<DiamondBar>();
    Picture(Box("Gem", box, {-110.0f, 0.0f}, {80.0f, 80.0f}), "diamond.svg", 80);
    // The gem covers x from -150 to -70 and the count from -65 to 145, so the two stay apart
    // inside the 320 wide bar. A wider gem or label needs both positions moved.
    bar->label = FittedLabel(Box("Count", box, {40.0f, 0.0f}, {210.0f, 90.0f}), "0", 64.0f);
    // Without wrapping, a large number has to shrink into the 210 wide box instead of breaking
    // onto a second line.
    bar->label->style.wrap = false;
    return bar;
}

// ---- the home screen ------------------------------------------------------------------------

platform::GameObject* HintBar(RectTransform* root, const char* name, glm::vec2 anchor,
                              glm::vec2 position, const char* text) {
    // The bar hangs from the given screen anchor, so it keeps its distance to that edge on
    // canvases of different heights. Its background ignores touches, because the swipe it asks for
    // may begin on top of it.
    RectTransform* bar = Box(name, root, anchor, position, {900.0f, 120.0f});
    Quiet(Rounded(bar, HINT, 44.0f));
    FittedLabel(Box("Text", bar, {0.0f, 0.0f}, {840.0f, 100.0f}), text, 54.0f);
    return bar->gameObject();
}

}  // namespace

// Builds the whole screen at once and stores in the HomeCanvas fields the parts it works with
// later. Unlike the shop, settings and leaderboard, this canvas is returned active and is not
// registered as a template, so the caller gets the component directly. ScreenCanvas has to have
// added a CanvasGroup, since the one stored here is looked up and not created.
HomeCanvas* BuildHomeCanvas(platform::Transform* parent) {
    platform::Canvas* canvas = ScreenCanvas("HomeCanvas", ORDER_HOME, parent);
    RectTransform* root = canvas->rectTransform();
    auto* home = canvas->gameObject()->AddComponent<HomeCanvas>();
    home->canvasGroup = canvas->GetComponent<platform::CanvasGroup>();

    home->levelLabel =
        FittedLabel(Box("Level", root, TOP, {0.0f, -120.0f}, {560.0f, 130.0f}), "", 100.0f);

    RectTransform* settings =
        Box("SettingsButton", root, TOP_LEFT, {115.0f, -115.0f}, {150.0f, 150.0f});
    IconButton(settings, "settings.svg", On(home, &HomeCanvas::OnClickSettings));
    home->settingsButton = settings->gameObject();

    RectTransform* vibration =
        Box("VibrationToggle", root, TOP_RIGHT, {-115.0f, -115.0f}, {150.0f, 150.0f});
    platform::Image* face = Picture(vibration, "icon_button.svg", 150);
    // The face fills its square box whatever the proportions of the picture.
    face->preserveAspect = false;
    const float side = 150.0f * 0.62f;
    // Both icons occupy the same spot. A toggle drives only one graphic, the "on" icon, which is
    // created second and so lies on top; the "off" icon is handed to HomeCanvas separately below.
    RectTransform* off = Box("Off", vibration, {0.0f, 4.0f}, {side, side});
    Quiet(Picture(off, "vibration_off.svg", static_cast<int>(side)));
    RectTransform* on = Box("On", vibration, {0.0f, 4.0f}, {side, side});
    platform::Image* onIcon = Quiet(Picture(on, "vibration_on.svg", static_cast<int>(side)));
    auto* toggle = vibration->gameObject()->AddComponent<platform::Toggle>();
    toggle->targetGraphic = face;
    toggle->graphic = onIcon;
    // A lambda is used because the handler needs the new value, which the other buttons' callbacks
    // do not take. It holds a Ref and tests it before the call, so an event that arrives after the
    // home canvas is gone does nothing.
    toggle->onValueChanged.Add([ref = platform::Ref<HomeCanvas>(home)](bool isOn) {
        if (ref)
            ref->OnVibrationChange(isOn);
    });
    home->vibrationToggle = toggle;
    home->vibrationOffIcon = off->gameObject();

    // The right-hand column steps down by 185 for boxes 150 high, leaving gaps of 35: vibration at
    // -115, leaderboard at -300, shop at -485. The shop is the lowest of the three although it is
    // created before the leaderboard.
    RectTransform* shop = Box("ShopButton", root, TOP_RIGHT, {-115.0f, -485.0f}, {150.0f, 150.0f});
    IconButton(shop, "shop.svg", On(home, &HomeCanvas::OnClickShop));
    home->shopButton = shop->gameObject();

    RectTransform* board =
        Box("LeaderboardButton", root, TOP_RIGHT, {-115.0f, -300.0f}, {150.0f, 150.0f});
    IconButton(board, "leaderboard.svg", On(home, &HomeCanvas::OnClickLeaderboards));
    // Placed from the button's centre, the dot reaches 79 to the right and up, just past the
    // button's edge at 75. It ignores touches so that a tap on this corner still opens the
    // leaderboard.
    RectTransform* badge = Box("Badge", board, {52.0f, 52.0f}, {54.0f, 54.0f});
    auto* dot = badge->gameObject()->AddComponent<platform::Image>();
    dot->sprite = platform::Sprites::Circle(54);
    dot->color = RED;
    dot->raycastTarget = false;
    Label(Box("Mark", badge, {0.0f, 0.0f}, {40.0f, 44.0f}), "!", 38.0f);
    badge->gameObject()->AddComponent<Pulse>()->scale = 1.2f;
    home->badge = badge;
    home->leaderboardButton = board->gameObject();

    // The extra balls for a video, where level 1's top hint stands, a little right of the
    // cross-promotion's corner.
    RectTransform* extra = Box("AddxBallsButtonRV", root, TOP, {40.0f, -470.0f}, {420.0f, 160.0f});
    MakeButton(extra, "button.svg", "", 0.0f, On(home, &HomeCanvas::OnClickAddxBallsRV));
    Quiet(Picture(Box("Video", extra, {-140.0f, 12.0f}, {100.0f, 100.0f}), "video.svg", 100));
    platform::Text* count =
        Label(Box("Count", extra, {10.0f, 12.0f}, {160.0f, 100.0f}), "+ 1", 64.0f);
    RectTransform* ball = Box("Ball", extra, {140.0f, 12.0f}, {90.0f, 90.0f});
    auto* ballImage = ball->gameObject()->AddComponent<platform::Image>();
    ballImage->sprite = platform::Sprites::Load("sprites/balls/times2.svg", 90, 0);
    ballImage->preserveAspect = true;
    ballImage->raycastTarget = false;
    // The component sits on the button itself and is pointed at two of its children: the count,
    // whose "+ 1" is only the starting text, and the ball, which is the part to animate.
    auto* counter = extra->gameObject()->AddComponent<AddxBallsButtonRV>();
    counter->label = count;
    counter->tweenAnimation = ball;
    home->addxBallsButtonRV = counter;

    home->tutorialBarTop =
        HintBar(root, "TutorialBarTop", TOP, {0.0f, -470.0f}, "SWIPE TO CUT THE POOL!");
    // Built by hand and not through HintBar because it is red and HomeCanvas keeps its
    // RectTransform, where HintBar returns the object. It lies 140 below the top hint; with both
    // 120 high, a gap of 20 remains if they show together.
    RectTransform* saveFish =
        Box("TutorialSaveFishBar", root, TOP, {0.0f, -610.0f}, {900.0f, 120.0f});
    Quiet(Rounded(saveFish, RED.WithAlpha(0.85f), 44.0f));
    FittedLabel(Box("Text", saveFish, {0.0f, 0.0f}, {840.0f, 100.0f}), "DRAIN THE RINGED FISH OUT!",
                54.0f);
    home->tutorialSaveFishBar = saveFish;
    // The only part of the home screen that starts hidden; the other hints are left active here.
    saveFish->gameObject()->SetActive(false);

    home->tutorialBarDown =
        HintBar(root, "TutorialBarDown", BOTTOM, {0.0f, 400.0f}, "CUT THE WATER, KEEP THE FISH!");
    home->tutorialBarSaveFishDown = HintBar(root, "TutorialBarSaveFishDown", BOTTOM, {0.0f, 200.0f},
                                            "DRAIN THE RINGED FISH OUT!");
    // Centred and 700 long, the line runs from x = -350 to 350. The hand starts at -320, near its
    // left end, so changing the length means moving the hand too.
    RectTransform* line = Box("Line", root, BOTTOM, {0.0f, 500.0f}, {700.0f, 12.0f});
    Quiet(Rounded(line, Color::White().WithAlpha(0.7f), 6.0f));
    home->line = line->gameObject();
    RectTransform* hand = Box("Gesture", root, BOTTOM, {-320.0f, 525.0f}, {130.0f, 130.0f});
    Quiet(Picture(hand, "swipe_hand.svg", 130));
    home->gesture = hand;
    return home;
}

namespace {

// ---- the shop -------------------------------------------------------------------------------

FishCell* BuildFishCell(platform::Transform* parent, glm::vec2 position, bool isStatic, int index) {
    // Indexes start at 0 separately for moving and static skins, so an index names a skin only
    // together with isStatic. The S or M in the object name keeps the two series apart.
    RectTransform* box = Box(fmt::format("FishCell{}{}", isStatic ? "S" : "M", index), parent,
                             position, {230.0f, 480.0f});
    Rounded(box, Color::Hex(0xe9f3fb), 36.0f);
    auto* cell = box->gameObject()->AddComponent<FishCell>();
    cell->index = index;
    cell->isStatic = isStatic;
    // This label spans y from -140 to -80 and the buy button from -115 to 5, so they overlap and
    // are meant to be shown one at a time.
    RectTransform* owned = Box("Owned", box, {0.0f, -110.0f}, {200.0f, 60.0f});
    Label(owned, "OWNED", 44.0f, Color::Hex(0x2e9e3e), false);
    cell->ownedLabel = owned->gameObject();
    if (isStatic) {
        // A static skin is a single picture, so the cell's tail field is not assigned in this
        // branch. Code that uses the tail has to allow for that.
        RectTransform* body = Box("Icon", box, {0.0f, 120.0f}, {160.0f, 160.0f});
        auto* image = body->gameObject()->AddComponent<platform::Image>();
        image->sprite = platform::Sprites::Load(FishBodyPicture(true, index), 160, 0);
        image->preserveAspect = true;
        cell->icon = image;
    } else {
        // The tail is created before the body so that the body covers the joint: the tail's box
        // reaches up to y = 66.5 and the body's starts at 51. Swapping the two would draw the tail
        // over the body.
        RectTransform* tail = Box("Tail", box, {0.0f, 35.0f}, {84.0f, 63.0f});
        auto* tailImage = tail->gameObject()->AddComponent<platform::Image>();
        tailImage->sprite = platform::Sprites::Load(FishTailPicture(false, index), 84, 0);
        tailImage->preserveAspect = true;
        cell->tail = tailImage;
        RectTransform* body = Box("Icon", box, {0.0f, 135.0f}, {112.0f, 168.0f});
        auto* image = body->gameObject()->AddComponent<platform::Image>();
        image->sprite = platform::Sprites::Load(FishBodyPicture(false, index), 112, 0);
        image->preserveAspect = true;
        cell->icon = image;
    }
    // The buy controls: diamonds, or a video.
    RectTransform* controls = Stretch("Controls", box);
    RectTransform* buy = Box("Buy", controls, {0.0f, -55.0f}, {210.0f, 120.0f});
    MakeButton(buy, "button.svg", "", 0.0f, On(cell, &FishCell::Buy));
    // No field of the cell is pointed at this label, so the price is plain text here and has to be
    // kept in step by hand with what Buy charges.
    FittedLabel(Box("Price", buy, {-24.0f, 10.0f}, {140.0f, 70.0f}), "2000", 46.0f);
    Quiet(Picture(Box("Gem", buy, {70.0f, 10.0f}, {50.0f, 50.0f}), "diamond.svg", 50));
    RectTransform* video = Box("WatchRV", controls, {0.0f, -178.0f}, {210.0f, 120.0f});
    MakeButton(video, "button_blue.svg", "", 0.0f, On(cell, &FishCell::WatchRV));
    Quiet(Picture(Box("Video", video, {-58.0f, 10.0f}, {70.0f, 70.0f}), "video.svg", 70));
    FittedLabel(Box("Free", video, {34.0f, 10.0f}, {110.0f, 70.0f}), "FREE", 40.0f);
    // This is the group holding both buttons, not a single button. Switching it off removes the
    // diamond and the video offer together.
    cell->button = controls->gameObject();
    return cell;
}

platform::GameObject* BuildShop(platform::Transform* parent) {
    platform::Canvas* canvas = ScreenCanvas("ShopCanvas", ORDER_SHOP, parent);
    RectTransform* root = canvas->rectTransform();
    auto* shop = canvas->gameObject()->AddComponent<ShopCanvas>();
    shop->canvasGroup = canvas->GetComponent<platform::CanvasGroup>();
    // The backdrop is a child of the root and not of the content, so it still covers the whole
    // screen when the content is fitted to a smaller canvas.
    Solid(Stretch("Backdrop", root), Color::Hex(0x2b5d8a));
    // At 1000 x 1880 the content is wider than the narrowest canvas and higher than the shortest
    // one, so it relies on FitToParent to stay on screen.
    RectTransform* content = Box("Content", root, {0.0f, 0.0f}, {1000.0f, 1880.0f});
    content->gameObject()->AddComponent<FitToParent>();

    FittedLabel(Box("Title", content, {0.0f, 860.0f}, {380.0f, 120.0f}), "SHOP", 100.0f, GOLD);
    IconButton(Box("Back", content, {-420.0f, 860.0f}, {140.0f, 140.0f}), "back.svg",
               On(shop, &ShopCanvas::OnClickBack));
    shop->diamondBar = BuildDiamondBar(content, {330.0f, 860.0f});

    // Cells are 230 x 480, so column steps of 245 and row steps of 490 leave gaps of 15 and 10. A
    // change to the cell size in BuildFishCell has to be matched here.
    constexpr std::array<float, 4> COLUMNS{-367.5f, -122.5f, 122.5f, 367.5f};
    constexpr std::array<float, 3> ROWS{545.0f, 55.0f, -435.0f};
    int slot = 0;
    const auto place = [&](bool isStatic, int index) {
        // Slots fill row by row: slot 5 gives column 1 and row 1, which is (-122.5, 55). There are
        // 12 places and the array access is unchecked, so the moving and static skins together
        // must not exceed 12.
        const glm::vec2 at{COLUMNS[static_cast<std::size_t>(slot % 4)],
                           ROWS[static_cast<std::size_t>(slot / 4)]};
        BuildFishCell(content, at, isStatic, index);
        ++slot;
    };
    // Both loops share the slot counter, so the static skins carry on right after the last moving
    // one, in the same row if it has room.
    for (int skin = 0; skin < FISH_SKIN_COUNT; ++skin)
        place(false, skin);
    for (int skin = 0; skin < FISH_STATIC_SKIN_COUNT; ++skin)
        place(true, skin);

    RectTransform* video = Box("WatchRV", content, {0.0f, -800.0f}, {520.0f, 180.0f});
    MakeButton(video, "button.svg", "", 0.0f, On(shop, &ShopCanvas::OnClickWatchRV));
    Quiet(Picture(Box("Video", video, {-170.0f, 12.0f}, {110.0f, 110.0f}), "video.svg", 110));
    // Plain text that nothing here updates, so it must agree with the diamonds the video really
    // gives.
    Label(Box("Amount", video, {30.0f, 12.0f}, {220.0f, 100.0f}), "+500", 70.0f);
    Quiet(Picture(Box("Gem", video, {180.0f, 12.0f}, {80.0f, 80.0f}), "diamond.svg", 80));
    shop->rvButton = video->gameObject();
    // The canvas is handed over hidden, so loading the template does not put the shop on screen by
    // itself; the settings and leaderboard builders end the same way.
    canvas->gameObject()->SetActive(false);
    return canvas->gameObject();
}

// ---- the settings ---------------------------------------------------------------------------

platform::Image* SettingRow(RectTransform* panel, const char* name, float y, const char* caption,
                            std::function<void()> onClick, const platform::SpritePtr& start) {
    // The icon is returned so that the settings canvas can swap its sprite when the setting
    // changes. It ignores touches, leaving the whole row to act as one button.
    RectTransform* row = Box(name, panel, {0.0f, y}, {640.0f, 160.0f});
    MakeButton(row, "button_blue.svg", "", 0.0f, std::move(onClick));
    RectTransform* icon = Box("Icon", row, {-220.0f, 12.0f}, {110.0f, 110.0f});
    auto* image = icon->gameObject()->AddComponent<platform::Image>();
    image->sprite = start;
    image->preserveAspect = true;
    image->raycastTarget = false;
    FittedLabel(Box("Caption", row, {70.0f, 12.0f}, {400.0f, 100.0f}), caption, 60.0f);
    return image;
}

platform::GameObject* BuildSettings(platform::Transform* parent) {
    platform::Canvas* canvas = ScreenCanvas("SettingsCanvas", ORDER_POPUP, parent);
    RectTransform* root = canvas->rectTransform();
    auto* settings = canvas->gameObject()->AddComponent<SettingsCanvas>();
    settings->canvasGroup = canvas->GetComponent<platform::CanvasGroup>();
    Solid(Stretch("Dim", root), DIM);
    // This panel is smaller than the canvas in both directions even on the narrowest and shortest
    // screens, so it needs no FitToParent.
    RectTransform* panel = Panel(root, {860.0f, 1080.0f});
    settings->popup = panel;
    // The sprites are loaded into the canvas's fields before any row is built, because the rows
    // take their first picture from those fields. Built earlier, the rows would start without one.
    // The size of 110 matches the icon box in SettingRow.
    const auto load = [](const char* file) { return platform::Sprites::Load(file, 110, 0); };
    settings->vibrationOn = load("ui/vibration_on.svg");
    settings->vibrationOff = load("ui/vibration_off.svg");
    settings->musicOn = load("ui/music_on.svg");
    settings->musicOff = load("ui/music_off.svg");
    settings->soundsOn = load("ui/sounds_on.svg");
    settings->soundsOff = load("ui/sounds_off.svg");

    FittedLabel(Box("Title", panel, {0.0f, 430.0f}, {700.0f, 120.0f}), "SETTINGS", 90.0f,
                PANEL_TEXT, false);
    // Each row starts with its "on" picture whatever the saved setting is, so the canvas has to
    // refresh the icons from the real state.
    settings->vibrationIcon =
        SettingRow(panel, "Vibration", 270.0f, "VIBRATION",
                   On(settings, &SettingsCanvas::ToggleVibrations), settings->vibrationOn);
    settings->musicIcon = SettingRow(panel, "Music", 95.0f, "MUSIC",
                                     On(settings, &SettingsCanvas::ToggleMusic), settings->musicOn);
    settings->soundsIcon =
        SettingRow(panel, "Sounds", -80.0f, "SOUNDS", On(settings, &SettingsCanvas::ToggleSounds),
                   settings->soundsOn);
    // The fourth row keeps the step of 175 used above (270, 95, -80, -255). It opens something and
    // has no state to show, so its icon is not stored.
    RectTransform* privacy = Box("Privacy", panel, {0.0f, -255.0f}, {640.0f, 160.0f});
    MakeButton(privacy, "button_grey.svg", "", 0.0f,
               On(settings, &SettingsCanvas::OnClickPrivacyPolicy));
    Quiet(Picture(Box("Icon", privacy, {-220.0f, 12.0f}, {100.0f, 100.0f}), "privacy.svg", 100));
    FittedLabel(Box("Caption", privacy, {70.0f, 12.0f}, {400.0f, 100.0f}), "PRIVACY", 60.0f);
    RectTransform* back = Box("Back", panel, {0.0f, -430.0f}, {420.0f, 150.0f});
    MakeButton(back, "button.svg", "BACK", 64.0f, On(settings, &SettingsCanvas::OnClickBack));
    canvas->gameObject()->SetActive(false);
    return canvas->gameObject();
}

// ---- the leaderboard ------------------------------------------------------------------------

/// A row `width` wide and 100 high: rank, flag, name, score.
LeaderboardCell* BuildRow(platform::Transform* parent, const std::string& name, float width,
                          glm::vec2 position) {
    // Shared by the full leaderboard, the popup's scrolling list and the player's own row in the
    // popup. Parts are placed from the row's left or right edge, so one layout serves both widths
    // in use, 880 and 800.
    RectTransform* box = Box(name, parent, position, {width, 100.0f});
    auto* cell = box->gameObject()->AddComponent<LeaderboardCell>();
    // The background is 12 lower than the row, which leaves a visible gap between rows stacked 100
    // apart.
    cell->background =
        Rounded(Box("Background", box, {0.0f, 0.0f}, {width - 10.0f, 88.0f}), ROW, 30.0f);
    const float left = -width / 2.0f;
    RectTransform* rankBox = Box("Rank", box, {left + 100.0f, 0.0f}, {170.0f, 72.0f});
    cell->backgroundRank = Rounded(rankBox, ROW_RANK, 24.0f);
    // Every label a direct child of the row, which the scrolling list re-anchors.
    cell->rankLabel = FittedLabel(Box("RankLabel", box, {left + 100.0f, 0.0f}, {160.0f, 64.0f}),
                                  "#0", 44.0f, PANEL_TEXT, false);
    RectTransform* flag = Box("Flag", box, {left + 225.0f, 0.0f}, {56.0f, 56.0f});
    auto* flagImage = flag->gameObject()->AddComponent<platform::Image>();
    flagImage->sprite = platform::Sprites::Circle(56);
    flagImage->color = Color::Hex(0x3fa9f5);
    cell->flag = flagImage;
    // Only the name stretches with the row: 270 is kept on the left for rank and flag and 230 on
    // the right for the score. A width of 800 gives a name of 300, from x = -130 to 170, and 880
    // gives 380. The width must be more than 500.
    const float nameWidth = width - 270.0f - 230.0f;
    cell->nameLabel =
        FittedLabel(Box("Name", box, {left + 270.0f + nameWidth / 2.0f, 0.0f}, {nameWidth, 70.0f}),
                    "", 46.0f, PANEL_TEXT, false);
    cell->nameLabel->alignment = platform::TextAlign::MiddleLeft;

    cell->scoreLabel =
        FittedLabel(Box("Score", box, {width / 2.0f - 115.0f, 0.0f}, {200.0f, 70.0f}), "0", 46.0f,
                    PANEL_TEXT, false);
    // Names, ranks and scores shrink to fit rather than wrap.
    cell->nameLabel->style.wrap = false;
    cell->rankLabel->style.wrap = false;
    cell->scoreLabel->style.wrap = false;
    auto* confetti = box->gameObject()->AddComponent<platform::ParticleSystem>();
    // The confetti neither starts by itself nor repeats: it waits for a play call, then throws 24
    // pieces at once, which are gone within 0.9 s.
    confetti->playOnAwake = false;
    confetti->looping = false;
    confetti->bursts = {{0.0f, 24}};
    confetti->startSpeed = {2.0f, 5.0f};
    confetti->startLifetime = {0.5f, 0.9f};
    confetti->startColorMin = GOLD;
    confetti->startColorMax = CYAN;
    // Both fields point at the same particle system, so playing or stopping it through one acts on
    // the other as well.
    cell->confettiParticles = confetti;
    cell->particles = confetti;
    return cell;
}

platform::GameObject* BuildLeaderboard(platform::Transform* parent) {
    platform::Canvas* canvas = ScreenCanvas("LeaderboardCanvas", ORDER_POPUP, parent);
    RectTransform* root = canvas->rectTransform();
    auto* board = canvas->gameObject()->AddComponent<LeaderboardCanvas>();
    board->canvasGroup = canvas->GetComponent<platform::CanvasGroup>();
    Solid(Stretch("Dim", root), DIM);
    RectTransform* holder = Box("Holder", root, {0.0f, 0.0f}, {960.0f, 1560.0f});
    holder->gameObject()->AddComponent<FitToParent>();
    RectTransform* panel = Panel(holder, {940.0f, 1540.0f});
    // The canvas gets the panel and not the holder around it, so an animation of the popup and the
    // fitting done by FitToParent work on different transforms.
    board->popup = panel;
    FittedLabel(Box("Title", panel, {0.0f, 670.0f}, {800.0f, 110.0f}), "LEADERBOARD", 90.0f,
                PANEL_TEXT, false);
    board->scoreLabel =
        FittedLabel(Box("Score", panel, {-220.0f, 560.0f}, {400.0f, 70.0f}), "0", 50.0f, GOLD);
    board->scoreBestLabel =
        FittedLabel(Box("Best", panel, {220.0f, 560.0f}, {400.0f, 70.0f}), "0", 50.0f, GOLD);
    Label(Box("ScoreCaption", panel, {-220.0f, 610.0f}, {400.0f, 40.0f}), "SCORE", 34.0f,
          PANEL_TEXT, false);
    Label(Box("BestCaption", panel, {220.0f, 610.0f}, {400.0f, 40.0f}), "BEST", 34.0f, PANEL_TEXT,
          false);
    // Rows go in from the top, so cells[0] is the highest, at y = 440, and the tenth ends at -510.
    // The back button begins at -565, so an eleventh row, reaching down to -610, would run into
    // it.
    for (int i = 0; i < 10; ++i)
        board->cells.emplace_back(BuildRow(panel, fmt::format("Row{}", i), 880.0f,
                                           {0.0f, 440.0f - 100.0f * static_cast<float>(i)}));
    RectTransform* back = Box("Back", panel, {0.0f, -640.0f}, {420.0f, 150.0f});
    MakeButton(back, "button_blue.svg", "BACK", 64.0f, On(board, &LeaderboardCanvas::OnClickBack));
    canvas->gameObject()->SetActive(false);
    return canvas->gameObject();
}

}  // namespace

LeaderboardPopup* BuildLeaderboardPopup(platform::Transform* parent, const char* name,
                                        glm::vec2 position) {
    RectTransform* box = Box(name, parent, position, {460.0f, 280.0f});
    Rounded(box, Color::Hex(0x0d1b2a, 0.55f), 36.0f);
    auto* popup = box->gameObject()->AddComponent<LeaderboardPopup>();
    popup->scoreLabel =
        FittedLabel(Box("Score", box, {-112.0f, 112.0f}, {215.0f, 50.0f}), "SCORE", 32.0f);
    popup->bestLabel =
        FittedLabel(Box("Best", box, {112.0f, 112.0f}, {215.0f, 50.0f}), "BEST", 32.0f, GOLD);
    // The box is 280 high and ends at y = -140, so this line and the stars at -165 hang below it.
    // The words end at x = 10 and the first star begins at 38.
    RectTransform* word = Box("NewBest", box, {-110.0f, -165.0f}, {240.0f, 44.0f});
    FittedLabel(word, "NEW BEST!", 38.0f, Color::Hex(0x5cc86a));
    popup->newBest = word->gameObject();
    word->gameObject()->SetActive(false);
    for (std::size_t i = 0; i < 3; ++i) {
        // The three stars stand 50 apart around x = 110, at 60, 110 and 160. They start in a dark,
        // half-transparent tint, and the popup keeps the images so it can recolour them.
        RectTransform* star =
            Box(fmt::format("Star{}", i), box,
                {110.0f + (static_cast<float>(i) - 1.0f) * 50.0f, -165.0f}, {44.0f, 44.0f});
        platform::Image* image = Picture(star, "star.svg", 44);
        image->color = Color::Hex(0x1d3a5c, 0.6f);
        popup->stars[i] = image;
    }

    // The list: rows of 100 in a view of four, shown at 0.55 of their size.
    constexpr float LIST_WIDTH = 800.0f;
    constexpr float VIEW_ROWS = 4.0f;
    RectTransform* view = Box("View", box, {0.0f, -25.0f}, {LIST_WIDTH, 100.0f * VIEW_ROWS});
    // Rows are laid out at full size and the view is scaled down: 800 x 400 becomes 440 x 220,
    // which fits the 460 x 280 box below the two score labels.
    view->SetLocalScale({0.55f, 0.55f, 1.0f});
    view->gameObject()->AddComponent<platform::RectMask2D>();
    Quiet(Solid(view, Color::Hex(0xf7fbff, 0.15f)));
    RectTransform* content = platform::RectTransform::Create("Content", view);
    // The content spans the view's width and is pinned by its top edge, so it grows downwards as
    // rows are added and row 0 stays at the top. Its starting height is one row.
    content->Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 100.0f});
    auto* scroll = view->gameObject()->AddComponent<platform::ScrollRect>();
    scroll->content = content;
    scroll->viewport = view;
    auto* list = view->gameObject()->AddComponent<platform::RecyclingScrollList>();
    list->scrollRect = scroll;
    list->rowHeight = 100.0f;
    // LIST_WIDTH is a compile-time constant passed by value, so the lambda needs no capture and
    // does not depend on this function's locals after it returns. The row height in BuildRow must
    // stay equal to rowHeight.
    list->rowTemplate = [](platform::Transform* rowParent) {
        return BuildRow(rowParent, "Row", LIST_WIDTH, {0.0f, 0.0f})->gameObject();
    };
    // Rows are reused for other indexes while scrolling, so OnGenerated has to overwrite
    // everything an earlier index left in the cell. A missing row or one without a cell is
    // skipped.
    list->onBind = [](platform::GameObject* row, int index) {
        if (LeaderboardCell* cell = row ? row->GetComponent<LeaderboardCell>() : nullptr)
            cell->OnGenerated(index);
    };
    popup->scrollRect = scroll;
    popup->unlimitedScroller = list;
    // The scroll position runs from 0 to 1 over the rows that do not fit in the view, so one row
    // is one part of that number. With 100 rows and 4 in view it is 1/96. ROWS must be greater
    // than VIEW_ROWS.
    popup->oneRank = 1.0f / (static_cast<float>(LeaderboardPopup::ROWS) - VIEW_ROWS);
    // The player's own row over the list (outside its clip), where row 95 shows when the view
    // is one row up from the bottom: the top row of the view.
    RectTransform* mineHolder =
        Box("MyCellHolder", box, {0.0f, -25.0f + 0.55f * 150.0f}, {LIST_WIDTH, 100.0f});
    mineHolder->SetLocalScale({0.55f, 0.55f, 1.0f});
    LeaderboardCell* mine = BuildRow(mineHolder, "MyCell", LIST_WIDTH, {0.0f, 0.0f});
    if (platform::Image* image = mine->background.get())
        image->color = Color::Hex(0xfff3c9);
    if (platform::Text* label = mine->nameLabel.get())
        label->text = "YOU";
    popup->myCell = mine;
    box->gameObject()->SetActive(false);
    return popup;
}

// The component sits on the holder and the visible bubble is a child, so the bubble can be hidden
// or pulsed without switching off the component that controls it.
void BuildMultiplierBubble(platform::Transform* hudRoot) {
    RectTransform* holder =
        Box("InGameMultiplierRVButton", hudRoot, TOP_RIGHT, {-120.0f, -700.0f}, {180.0f, 180.0f});
    auto* bubble = holder->gameObject()->AddComponent<InGameMultiplierRVButton>();
    RectTransform* ui = Box("Bubble", holder, {0.0f, 0.0f}, {180.0f, 180.0f});
    auto* disc = ui->gameObject()->AddComponent<platform::Image>();
    disc->sprite = platform::Sprites::Circle(180);
    disc->color = Color::Hex(0x7fe7ff, 0.9f);
    auto* button = ui->gameObject()->AddComponent<platform::Button>();
    button->targetGraphic = disc;
    button->onClick.Add(On(bubble, &InGameMultiplierRVButton::OnRVClicked));
    Quiet(Picture(Box("Video", ui, {52.0f, -52.0f}, {70.0f, 70.0f}), "video.svg", 70));
    struct Variant {
        int x2, x3;
    };
    // Each variant adds up to three balls. All of them are built on the same spot and stored with
    // their counts, so they read properly only with one shown at a time.
    for (const Variant v : {Variant{3, 0}, Variant{2, 1}, Variant{1, 2}}) {
        RectTransform* visual =
            Box(fmt::format("Reward{}x2{}x3", v.x2, v.x3), ui, {0.0f, 14.0f}, {150.0f, 110.0f});
        // A count of 1 is left out, and the line break is added only after a first line: two x2
        // and one x3 read "2 X2" over "X3", while three x2 read just "3 X2".
        std::string text;
        if (v.x2 > 0)
            text += fmt::format("{}<size=30>X</size>2", v.x2 > 1 ? fmt::format("{} ", v.x2) : "");
        if (v.x3 > 0)
            text += fmt::format("{}{}<size=30>X</size>3", text.empty() ? "" : "\n",
                                v.x3 > 1 ? fmt::format("{} ", v.x3) : "");
        FittedLabel(visual, text, 44.0f);
        bubble->rewards.push_back({visual->gameObject(), v.x2, v.x3});
    }
    bubble->buttonUI = ui;
    // Added to the bubble and not the holder, so the pulse changes only the bubble's scale.
    // Disabling this component stops the pulse and returns the bubble to its normal size.
    bubble->tweenVisualManager = ui->gameObject()->AddComponent<Pulse>();
    // The balls are looked up now and not when a reward is given, so their templates must be
    // registered before this function runs. RegisterHomeTemplates does not do that.
    bubble->multiplierBall_x2_prefab = platform::Resources::Load(BALL_TIMES2_TEMPLATE);
    bubble->multiplierBall_x3_prefab = platform::Resources::Load(BALL_TIMES3_TEMPLATE);
}

// Only the builder functions are stored; no screen is created until its template is loaded. This
// has to run before the first load of any of the three names.
void RegisterHomeTemplates() {
    platform::Resources::RegisterTemplate(SHOP_CANVAS_TEMPLATE, BuildShop);
    platform::Resources::RegisterTemplate(SETTINGS_CANVAS_TEMPLATE, BuildSettings);
    platform::Resources::RegisterTemplate(LEADERBOARD_CANVAS_TEMPLATE, BuildLeaderboard);
}

}  // namespace game
