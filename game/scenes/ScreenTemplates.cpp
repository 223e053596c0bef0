// The screens as scene data: layout, pictures, texts and the wiring of every field. Each
// screen is its own canvas, drawn in this order from the bottom: the HUD, the home screen, the
// win and lose screens, the error popup, the no-internet screen, the shade, the pause screen.
// Everything is laid out for the 1080 x 1920 reference and kept inside the narrowest (978
// wide, 9:19.5) and the shortest (1662 high, 3:4) canvases a screen can give.

#include "game/scenes/ScreenTemplates.h"

#include <algorithm>
#include <array>
#include <string>

#include <fmt/format.h>

#include "game/scenes/HomeTemplates.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/WaterEffectTemplates.h"
#include "game/ui/DiamondBar.h"
#include "game/ui/DiamondsInLevel.h"
#include "game/ui/ErrorCanvas.h"
#include "game/ui/FishPopup.h"
#include "game/ui/GameCanvas.h"
#include "game/ui/LeaderboardPopup.h"
#include "game/ui/LoseCanvas.h"
#include "game/ui/MultiplierIndicator.h"
#include "game/ui/NewFishIndicator.h"
#include "game/ui/NoInternetCanvas.h"
#include "game/ui/PauseCanvas.h"
#include "game/ui/ProgresBar.h"
#include "game/ui/ReviveCountdown.h"
#include "game/ui/SegmentIndicator.h"
#include "game/ui/ShadowCanvas.h"
#include "game/ui/StarBar.h"
#include "game/ui/StarsWinAnimation.h"
#include "game/ui/WinCanvas.h"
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
#include "platform/ui/Text.h"

namespace game {
namespace {

using namespace ui_kit;
using platform::Color;
using platform::RectTransform;

// A higher number draws over a lower one, so the error popup at 20 covers a win or lose screen at
// 10, and the no-internet screen at 30 covers both. The revived word shares 10 with the end
// screens.
constexpr int ORDER_HUD = 0;
constexpr int ORDER_HOME = 1;
constexpr int ORDER_END_SCREEN = 10;
constexpr int ORDER_ERROR = 20;
constexpr int ORDER_NO_INTERNET = 30;
constexpr int ORDER_SHADE = 100;
/// Over the shade too: a pause can come while a reload's shade covers the screen, and the tap
/// that ends it must reach it.
constexpr int ORDER_PAUSE = 200;

constexpr Color ORANGE = Color::Hex(0xff9f43);
constexpr Color GREEN = Color::Hex(0x5cc86a);
constexpr Color YELLOW = Color::Hex(0xf7d13d);
constexpr Color SHADE = Color::Hex(0x0d1b2a);

/// The HUD's level, moves, retry and progress bar take this much of the top of the screen.
constexpr float HUD_BAR_HEIGHT = 360.0f;

/// A word that rises and fades, then removes itself (scaled time).
class FloatingText final : public platform::Behaviour {
  public:
    platform::Ref<platform::CanvasGroup> group;
    float rise = 120.0f;
    float seconds = 0.8f;

  protected:
    // The fields are read here and not in a constructor, because the builders set group, rise and
    // seconds after AddComponent has returned: BuildRevivedEffect raises the last two to 200 and
    // 1.2. The move and the fade take the same time, so the word is fully transparent when it
    // stops.
    void Start() override {
        platform::TweenLocalMoveBy(transform(), {0.0f, rise, 0.0f}, seconds);
        platform::CanvasGroup* g = group.get();
        // Without a group the word still rises, but it neither fades nor removes itself, since the
        // removal hangs on the end of the fade.
        if (!g)
            return;
        // The completion step holds a Ref and tests it, so that it does nothing if the word has
        // been destroyed by then, for instance with its canvas.
        platform::Ref<platform::GameObject> self(gameObject());
        platform::Tween::To([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 0.0f, seconds)
            .SetTarget(g)
            .OnComplete([self] {
                if (self)
                    platform::Destroy(self.get());
            });
    }
};

/// Scales a box of fixed design size down, never up, so that it fits inside its parent's
/// rectangle whatever the screen's shape (checked every frame: the window may be resized).
class FitContent final : public platform::Behaviour {
  protected:
    void LateUpdate() override {
        auto* rt = dynamic_cast<RectTransform*>(transform());
        auto* parent = rt ? dynamic_cast<RectTransform*>(rt->parent()) : nullptr;
        if (!parent)
            return;
        const platform::Rect room = parent->rect();
        // sizeDelta is the box's real size only while its anchors meet in one point, and both its
        // sides must be above zero for the division below. Scaling does not alter it, so the
        // result does not shrink further from frame to frame.
        const glm::vec2 size = rt->sizeDelta();
        // The tighter side decides and 1 is the ceiling. For a 1000 x 1500 box below the HUD, a
        // canvas 1662 high leaves 1302, so k is 1302 / 1500 = 0.868; the one 978 wide gives 0.978.
        const float k = std::min({1.0f, room.width / size.x, room.height / size.y});
        rt->SetLocalScale({k, k, 1.0f});
    }
};

/// The part of an end screen below the HUD's top bar, with a content box of `design` size
/// inside it that shrinks to fit.
RectTransform* Body(platform::Transform* root, glm::vec2 design) {
    RectTransform* body = platform::RectTransform::Create("Body", root);
    // With the anchors at the corners, the negative height makes the body 360 shorter than its
    // parent, and the shift down by half of that takes it all from the top: on a 1920 high canvas
    // it covers 0 to 1560 from the bottom.
    body->Set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, -HUD_BAR_HEIGHT / 2.0f},
              {0.0f, -HUD_BAR_HEIGHT});
    RectTransform* content = Box("Content", body, {0.0f, 0.0f}, design);
    content->gameObject()->AddComponent<FitContent>();
    return content;
}

/// A full-screen dim that takes every touch.
void Dim(platform::Transform* parent, Color color = DIM) {
    // Callers add the dim before their contents, because later siblings draw over earlier ones;
    // added last, it would darken the panel and take the touches meant for the buttons.
    Solid(Stretch("Dim", parent), color);
}

/// A white popup panel over a soft shadow; its contents go under the returned holder.
RectTransform* Panel(platform::Transform* parent, glm::vec2 size) {
    RectTransform* panel = Box("Popup", parent, {0.0f, 0.0f}, size);
    // Shadow first, face second, both of the panel's size: the 14 units down leave only a strip of
    // shadow visible under the face. What callers add to the panel comes later and draws over
    // both.
    Rounded(Box("Shadow", panel, {0.0f, -14.0f}, size), Color::Hex(0x0d1b2a, 0.35f), 48.0f);
    Rounded(Box("Face", panel, {0.0f, 0.0f}, size), Color::Hex(0xf7fbff), 48.0f);
    return panel;
}

// ---- the shade, the pause, the popups -------------------------------------------------------

platform::GameObject* BuildShadow(platform::Transform* parent) {
    platform::Canvas* canvas = ScreenCanvas("ShadowCanvas", ORDER_SHADE, parent);
    RectTransform* root = canvas->rectTransform();
    Solid(Stretch("Shade", root), SHADE);
    // ShadowCanvas reaches the whole screen's opacity through the group that sits on the canvas
    // object. The template comes out active; a caller that wants it hidden at first, such as the
    // loading scene, turns it off itself.
    auto* shade = canvas->gameObject()->AddComponent<ShadowCanvas>();
    shade->canvasGroup = canvas->GetComponent<platform::CanvasGroup>();
    return canvas->gameObject();
}

platform::GameObject* BuildPause(platform::Transform* parent) {
    platform::Canvas* canvas = ScreenCanvas("PauseCanvas", ORDER_PAUSE, parent);
    RectTransform* root = canvas->rectTransform();
    auto* pause = canvas->gameObject()->AddComponent<PauseCanvas>();
    pause->canvasGroup = canvas->GetComponent<platform::CanvasGroup>();
    // The button is the full-screen dim itself, so no separate target has to be hit. It is built
    // before the icon and the text, which therefore draw over it.
    RectTransform* area = Stretch("TapArea", root);
    Solid(area, Color::Hex(0x0d1b2a, 0.6f));
    area->gameObject()->AddComponent<platform::Button>()->onClick.Add(
        On(pause, &PauseCanvas::Resume));
    Picture(Box("Icon", root, {0.0f, 140.0f}, {220.0f, 220.0f}), "pause.svg", 220);
    Label(Box("Text", root, {0.0f, -60.0f}, {900.0f, 120.0f}), PauseCanvas::TEXT, 80.0f);
    canvas->gameObject()->SetActive(false);
    return canvas->gameObject();
}

/// The short popup of the no-internet screen and the error popup: icon, two lines, a button.
template <class T>
T* BuildMessage(platform::Transform* parent, const char* name, int order, const char* icon,
                const char* title, const char* line, void (T::*onTryAgain)()) {
    platform::Canvas* canvas = ScreenCanvas(name, order, parent);
    RectTransform* root = canvas->rectTransform();
    // T needs a canvasGroup and a popup field, and onTryAgain is one of its own methods. The
    // screen gets the group for the whole canvas and the panel on its own, so it can treat the two
    // separately.
    auto* screen = canvas->gameObject()->AddComponent<T>();
    screen->canvasGroup = canvas->GetComponent<platform::CanvasGroup>();
    Dim(root);
    RectTransform* panel = Panel(root, {900.0f, 600.0f});
    screen->popup = panel;
    Picture(Box("Icon", panel, {0.0f, 170.0f}, {170.0f, 170.0f}), icon, 170);
    FittedLabel(Box("Title", panel, {0.0f, 30.0f}, {780.0f, 90.0f}), title, 58.0f, PANEL_TEXT,
                false);
    FittedLabel(Box("Line", panel, {0.0f, -55.0f}, {780.0f, 70.0f}), line, 40.0f, PANEL_TEXT,
                false);
    MakeButton(Box("TryAgain", panel, {0.0f, -185.0f}, {440.0f, 165.0f}), "button.svg", "TRY AGAIN",
               56.0f, On(screen, onTryAgain));
    return screen;
}

platform::GameObject* BuildNoInternet(platform::Transform* parent) {
    return BuildMessage<NoInternetCanvas>(parent, "NoInternetCanvas", ORDER_NO_INTERNET,
                                          "no_internet.svg", "NO INTERNET CONNECTION",
                                          "Connect to play on.", &NoInternetCanvas::OnClickTryAgain)
        ->gameObject();
}

platform::GameObject* BuildError(platform::Transform* parent) {
    return BuildMessage<ErrorCanvas>(parent, "ErrorCanvas", ORDER_ERROR, "video_sad.svg",
                                     "NO VIDEO AVAILABLE", "Please try again later.",
                                     &ErrorCanvas::OnClickTryAgain)
        ->gameObject();
}

platform::GameObject* BuildMovesBonusText(platform::Transform* parent) {
    RectTransform* box = Box("MovesBonusText", parent, {0.0f, 0.0f}, {300.0f, 100.0f});
    Label(box, "+10%", 64.0f, GOLD);
    // Keeps the defaults of a 120 unit rise in 0.8 seconds. The box has no canvas of its own, so
    // the parent has to lie inside one for the text to be drawn.
    auto* floating = box->gameObject()->AddComponent<FloatingText>();
    floating->group = Group(box);
    return box->gameObject();
}

platform::GameObject* BuildRevivedEffect(platform::Transform* parent) {
    platform::Canvas* canvas = ScreenCanvas("RevivedEffect", ORDER_END_SCREEN, parent);
    RectTransform* word = Box("Word", canvas->rectTransform(), {0.0f, 200.0f}, {800.0f, 160.0f});
    Label(word, "REVIVED!", 110.0f, GOLD);
    auto* floating = word->gameObject()->AddComponent<FloatingText>();
    floating->group = Group(word);
    floating->rise = 200.0f;
    floating->seconds = 1.2f;
    // FloatingText removes only the word, after 1.2 seconds. The canvas around it would stay
    // behind, so it gets its own removal at 1.5 seconds, once the fade is over.
    platform::Destroy(canvas->gameObject(), 1.5f);
    return canvas->gameObject();
}

// ---- the win screen -------------------------------------------------------------------------

MultiplierIndicator* BuildMultiplier(platform::Transform* parent, glm::vec2 position) {
    // Laid out in the arrow's own units (x from -240 to 240) and shown half as large again.
    RectTransform* box = Box("MultiplierIndicator", parent, position, {480.0f, 150.0f});
    box->SetLocalScale({1.5f, 1.5f, 1.0f});
    auto* indicator = box->gameObject()->AddComponent<MultiplierIndicator>();
    // Eight edges bound seven slots, so EDGES must stay one longer than VALUES. The two end slots
    // are 40 wide and the five others 80: of the 480 units x2 and x5 take 80 each in total, x3 and
    // x4 160 each.
    constexpr std::array<float, 8> EDGES{-240.0f, -200.0f, -120.0f, -40.0f,
                                         40.0f,   120.0f,  200.0f,  240.0f};
    constexpr std::array<int, 7> VALUES{2, 3, 4, 5, 4, 3, 2};
    // Indexed by the value minus 2, so VALUES may hold only 2 to 5: x2 is green, x3 yellow, x4
    // orange and x5 red.
    constexpr std::array<Color, 4> COLORS{GREEN, YELLOW, ORANGE, RED};
    RectTransform* bar = Box("Bar", box, {0.0f, -20.0f}, {480.0f, 56.0f});
    Rounded(bar, PANEL_TEXT, 18.0f);
    for (std::size_t i = 0; i < VALUES.size(); ++i) {
        const float x0 = EDGES[i], x1 = EDGES[i + 1];
        // The slot is centred between its edges and 3 units narrower, leaving a gap to its
        // neighbour. Slot 1 runs from -200 to -120, so its centre is -160 and its width 77.
        RectTransform* slot =
            Box(fmt::format("Slot{}", i), bar, {(x0 + x1) / 2.0f, 0.0f}, {x1 - x0 - 3.0f, 48.0f});
        Solid(slot, COLORS[static_cast<std::size_t>(VALUES[i] - 2)]);
        indicator->labels[i] = Label(Box("Label", slot, {0.0f, 0.0f}, {80.0f, 48.0f}),
                                     fmt::format("x{}", VALUES[i]), 26.0f);
    }
    RectTransform* arrow = Box("Arrow", box, {0.0f, 34.0f}, {44.0f, 44.0f});
    // The box is 44 wide, but the parent's scale of 1.5 shows it at 66, so the picture is made at
    // that size and is not enlarged.
    Picture(arrow, "multiplier_arrow.svg", 66);
    indicator->arrow = arrow;
    return indicator;
}

NewFishIndicator* BuildNewFishIndicator(platform::Transform* parent, glm::vec2 position) {
    RectTransform* box = Box("NewFishIndicator", parent, position, {360.0f, 300.0f});
    auto* indicator = box->gameObject()->AddComponent<NewFishIndicator>();
    indicator->canvasGroup = Group(box);
    Label(Box("Title", box, {0.0f, 125.0f}, {360.0f, 50.0f}), "NEW FISH", 40.0f);
    RectTransform* shine = Box("Shine", box, {0.0f, -10.0f}, {230.0f, 230.0f});
    indicator->shineImage = Picture(shine, "segment_current.svg", 230);
    indicator->shineImage->color = Color::White().WithAlpha(0.35f);
    RectTransform* fish = Box("Fish", box, {0.0f, -10.0f}, {110.0f, 190.0f});
    // A dark silhouette under a white-tinted image that fills upwards from the bottom. Both fit
    // inside the same rectangle with their aspect kept, so the two line up as long as they carry
    // the same picture.
    indicator->fishBgImage = Solid(fish, Color::Black().WithAlpha(0.45f));
    indicator->fishBgImage->preserveAspect = true;
    indicator->fillImage = Solid(Stretch("Fill", fish), Color::White());
    indicator->fillImage->type = platform::Image::Type::Filled;
    indicator->fillImage->fillMethod = platform::Image::FillMethod::Vertical;
    indicator->fillImage->fillOrigin = platform::Image::Origin::Bottom;
    indicator->fillImage->preserveAspect = true;
    // The same image serves as fish and as fill, so a sprite or colour set through one field shows
    // through the other as well.
    indicator->fishImage = indicator->fillImage;
    indicator->percentageLabel =
        Label(Box("Percentage", box, {0.0f, -130.0f}, {300.0f, 60.0f}), "0%", 48.0f, GOLD);
    // Fish to come, one per ten levels: the skins of the shop in order. The picture fills from
    // its tail (0.1) to its head (0.9).
    for (int skin = 1; skin <= 6; ++skin)
        indicator->fishes.push_back(
            {platform::Sprites::Load(fmt::format("sprites/fish/body_{}.svg", skin), 110, 0), 0.1f,
             0.9f});
    return indicator;
}

FishPopup* BuildFishPopup(platform::Transform* parent) {
    RectTransform* root = Stretch("FishPopup", parent);
    auto* popup = root->gameObject()->AddComponent<FishPopup>();
    popup->canvasGroup = Group(root);
    Dim(root);
    RectTransform* panel = Panel(root, {720.0f, 900.0f});
    popup->popup = panel;
    Label(Box("Title", panel, {0.0f, 330.0f}, {640.0f, 110.0f}), "NEW FISH!", 90.0f, GOLD);
    RectTransform* shine = Box("Shine", panel, {0.0f, 50.0f}, {420.0f, 420.0f});
    popup->shineImage = Picture(shine, "segment_current.svg", 420);
    popup->shineImage->color = Color::White().WithAlpha(0.5f);
    RectTransform* fish = Box("Fish", panel, {0.0f, 50.0f}, {160.0f, 280.0f});
    auto* image = fish->gameObject()->AddComponent<platform::Image>();
    image->sprite = platform::Sprites::Load("sprites/fish/body_1.svg", 160, 0);
    image->preserveAspect = true;
    FittedLabel(Box("Line", panel, {0.0f, -200.0f}, {640.0f, 64.0f}),
                "A new friend joins your pool.", 42.0f, PANEL_TEXT, false);
    MakeButton(Box("Collect", panel, {0.0f, -340.0f}, {440.0f, 165.0f}), "button.svg", "COLLECT",
               60.0f, On(popup, &FishPopup::Collect));
    root->gameObject()->SetActive(false);
    return popup;
}

/// A video button: the video icon and the claim text, with the multiplied diamonds above.
platform::CanvasGroup* BuildVideoButton(platform::Transform* parent, const char* name,
                                        glm::vec2 position, WinCanvas* win,
                                        MultiplierIndicator* indicator, bool mainLayout) {
    RectTransform* box = Box(name, parent, position, {520.0f, 195.0f});
    MakeButton(box, "button.svg", "", 0.0f, On(win, &WinCanvas::OnClickNextRV));
    Picture(Box("Video", box, {-175.0f, 12.0f}, {110.0f, 110.0f}), "video.svg", 110);
    platform::Text* claim = FittedLabel(Box("Claim", box, {55.0f, 12.0f}, {340.0f, 110.0f}),
                                        "CLAIM  <size=30>X</size>5", 60.0f);
    RectTransform* gems = Box("Gems", box, {0.0f, 140.0f}, {360.0f, 80.0f});
    platform::Text* plus = Label(Box("Plus", gems, {-30.0f, 0.0f}, {240.0f, 80.0f}), "+0", 60.0f,
                                 Color::Hex(0x7fe7ff));
    Picture(Box("Gem", gems, {120.0f, 0.0f}, {70.0f, 70.0f}), "diamond.svg", 70);
    // In the main layout the indicator holds both texts. In the other one the win screen holds the
    // diamond text, and no field set here points to the claim text.
    if (mainLayout) {
        indicator->claimLabel = claim;
        indicator->plusLabel = plus;
    } else {
        win->multiGemRVLabel = plus;
    }
    // Hidden in three ways: transparent, scaled to nothing and inactive. Whoever shows the button
    // has to undo all three.
    platform::CanvasGroup* group = Group(box, 0.0f);
    box->SetLocalScale(glm::vec3{0.0f});
    box->gameObject()->SetActive(false);
    return group;
}

platform::GameObject* BuildWin(platform::Transform* parent) {
    platform::Canvas* canvas = ScreenCanvas("WinCanvas", ORDER_END_SCREEN, parent);
    RectTransform* root = canvas->rectTransform();
    auto* win = canvas->gameObject()->AddComponent<WinCanvas>();
    win->canvasGroup = canvas->GetComponent<platform::CanvasGroup>();
    Dim(root, Color::Hex(0x0d1b2a, 0.55f));
    // Positions in the body count from its centre, so the 1500 height runs from -750 to 750. The
    // title reaches up to 745 and the next button down to -725; anything beyond would fall outside
    // the area that FitContent keeps on screen.
    RectTransform* body = Body(root, {1000.0f, 1500.0f});

    const auto title = [&](const char* name, const char* text) {
        RectTransform* box = Box(name, body, {0.0f, 670.0f}, {940.0f, 150.0f});
        FittedLabel(box, text, 110.0f, GOLD);
        platform::CanvasGroup* group = Group(box, 0.0f);
        return group;
    };
    win->levelTitle = title("LevelTitle", "LEVEL COMPLETE!");
    win->levelTitleNEW = title("LevelTitleNEW", "WELL DONE!");
    RectTransform* description = Box("Description", body, {0.0f, 560.0f}, {800.0f, 40.0f});
    win->levelTitleDescription = Label(description, "", 40.0f);

    RectTransform* starsBox = Box("StarsWinAnimation", body, {0.0f, 450.0f}, {600.0f, 180.0f});
    auto* stars = starsBox->gameObject()->AddComponent<StarsWinAnimation>();
    for (std::size_t i = 0; i < 3; ++i) {
        // Gives -190, 0 and 190. Each empty star is built before the full one at the same place,
        // so the full one draws over it and the empty one shows wherever the full one is hidden or
        // shrunk.
        const float x = (static_cast<float>(i) - 1.0f) * 190.0f;
        Picture(Box("Empty", starsBox, {x, 0.0f}, {150.0f, 150.0f}), "star_empty.svg", 150)->color =
            Color::White().WithAlpha(0.6f);
        stars->stars[i] = Picture(
            Box(fmt::format("Star{}", i), starsBox, {x, 0.0f}, {150.0f, 150.0f}), "star.svg", 150);
    }
    win->starsWinAnimation = starsBox->gameObject();
    AddStarBursts(starsBox, stars);

    RectTransform* gems = Box("Diamonds", body, {0.0f, 280.0f}, {700.0f, 110.0f});
    win->label = Label(Box("Label", gems, {-50.0f, 0.0f}, {520.0f, 110.0f}), "GET  0", 84.0f);
    Picture(Box("Gem", gems, {240.0f, 0.0f}, {100.0f, 100.0f}), "diamond.svg", 100);

    // The diamonds saved so far, with the level's under them.
    RectTransform* counter = Box("DiamondsInLevel", body, {405.0f, 470.0f}, {150.0f, 200.0f});
    Rounded(counter, Color::Hex(0x0d1b2a, 0.45f), 36.0f);
    auto* inLevel = counter->gameObject()->AddComponent<DiamondsInLevel>();
    auto* bar = Box("DiamondBar", counter, {0.0f, 30.0f}, {150.0f, 130.0f})
                    ->gameObject()
                    ->AddComponent<DiamondBar>();
    Picture(Box("Gem", bar->transform(), {0.0f, 30.0f}, {60.0f, 60.0f}), "diamond.svg", 60);
    bar->label =
        FittedLabel(Box("Count", bar->transform(), {0.0f, -30.0f}, {130.0f, 56.0f}), "0", 48.0f);
    inLevel->bar = bar;
    inLevel->label =
        FittedLabel(Box("Plus", counter, {0.0f, -70.0f}, {130.0f, 50.0f}), "+0", 40.0f, GOLD);

    // Built ahead of the video buttons, because the first of them writes its claim and diamond
    // texts into the indicator.
    MultiplierIndicator* indicator = BuildMultiplier(body, {0.0f, 130.0f});
    win->multiplierIndicator = indicator;

    // The plain and the NEW variant of the leaderboard share one place, as do the two titles and
    // the two video buttons. They are two layouts of one screen, so showing parts of both would
    // draw them on top of each other.
    win->leaderboardPopup = BuildLeaderboardPopup(body, "LeaderboardPopup", {-230.0f, -100.0f});
    win->leaderboardPopupNEW =
        BuildLeaderboardPopup(body, "LeaderboardPopupNEW", {-230.0f, -100.0f});
    BuildNewFishIndicator(body, {230.0f, -100.0f});

    win->nextButtonRV =
        BuildVideoButton(body, "NextButtonRV", {0.0f, -440.0f}, win, indicator, true);
    win->nextButtonRVNEW =
        BuildVideoButton(body, "NextButtonRVNEW", {0.0f, -440.0f}, win, indicator, false);

    RectTransform* next = Box("NextButton", body, {0.0f, -650.0f}, {400.0f, 150.0f});
    MakeButton(next, "button_blue.svg", "NEXT", 60.0f, On(win, &WinCanvas::OnClickNext));
    // Unlike the video buttons it stays active: only its opacity and its scale have to change for
    // it to appear.
    win->nextButton = Group(next, 0.0f);
    next->SetLocalScale(glm::vec3{0.0f});

    // Placed under the root, not the body, so that its dim covers the whole screen including the
    // HUD's strip, and FitContent does not shrink it. Built last, it draws over everything else on
    // this canvas.
    win->fishPopup = BuildFishPopup(root);
    return canvas->gameObject();
}

// ---- the lose screen ------------------------------------------------------------------------

platform::GameObject* BuildLose(platform::Transform* parent) {
    platform::Canvas* canvas = ScreenCanvas("LoseCanvas", ORDER_END_SCREEN, parent);
    RectTransform* root = canvas->rectTransform();
    auto* lose = canvas->gameObject()->AddComponent<LoseCanvas>();
    lose->canvasGroup = canvas->GetComponent<platform::CanvasGroup>();
    Dim(root, Color::Hex(0x0d1b2a, 0.6f));
    // Between the dim and the body: the water draws over the darkened game and under the texts and
    // buttons.
    AddDrainingWater(root);
    RectTransform* body = Body(root, {1000.0f, 1500.0f});
    FittedLabel(Box("Title", body, {0.0f, 670.0f}, {940.0f, 150.0f}), "LEVEL FAILED", 110.0f, RED);
    lose->descriptionLabel =
        FittedLabel(Box("Description", body, {0.0f, 500.0f}, {900.0f, 150.0f}), "", 64.0f);

    // The offer spans y from -370 to 330 and the retry button lies within that range, so showing
    // both together would overlap them. The offer starts inactive and the retry button
    // transparent.
    RectTransform* offer = Box("ReviveCountdown", body, {0.0f, -20.0f}, {900.0f, 700.0f});
    auto* countdown = offer->gameObject()->AddComponent<ReviveCountdown>();
    countdown->reviveLabel = FittedLabel(Box("Question", offer, {0.0f, 280.0f}, {860.0f, 110.0f}),
                                         "CONTINUE?", 84.0f, GOLD);
    RectTransform* ringBack = Box("RingBack", offer, {0.0f, -20.0f}, {400.0f, 400.0f});
    auto* back = ringBack->gameObject()->AddComponent<platform::Image>();
    // A faint full ring lies under a gold one of the same size and place, so the part that the
    // countdown has emptied stays visible as a track.
    back->sprite = platform::Sprites::Ring(400, 34.0f);
    back->color = Color::White().WithAlpha(0.25f);
    RectTransform* ring = Box("Radial", offer, {0.0f, -20.0f}, {400.0f, 400.0f});
    auto* radial = ring->gameObject()->AddComponent<platform::Image>();
    radial->sprite = platform::Sprites::Ring(400, 34.0f);
    radial->color = GOLD;
    radial->type = platform::Image::Type::Filled;
    radial->fillMethod = platform::Image::FillMethod::Radial360;
    radial->fillOrigin = platform::Image::Origin::Top;
    countdown->radial = radial;
    // The ring is 34 thick, which leaves 400 - 2 * 34 = 332 inside it; the 300 wide button keeps
    // 16 units clear all round.
    RectTransform* revive = Box("Revive", offer, {0.0f, -20.0f}, {300.0f, 300.0f});
    MakeButton(revive, "icon_button.svg", "", 0.0f, On(countdown, &ReviveCountdown::Revive));
    Picture(Box("Video", revive, {0.0f, 40.0f}, {130.0f, 130.0f}), "video.svg", 130);
    Label(Box("Caption", revive, {0.0f, -75.0f}, {260.0f, 70.0f}), "REVIVE", 54.0f);
    RectTransform* no = Box("No", offer, {0.0f, -310.0f}, {380.0f, 130.0f});
    MakeButton(no, "button_grey.svg", "NO, THANKS", 48.0f,
               On(countdown, &ReviveCountdown::OnClickNo));
    // Loaded when the lose screen is instantiated, so the revived effect must be registered by
    // then; RegisterScreenTemplates sees to that by registering the two together.
    countdown->particles_prefab = platform::Resources::Load(REVIVED_EFFECT_TEMPLATE);
    lose->reviveCountdown = countdown;
    offer->gameObject()->SetActive(false);

    RectTransform* retry = Box("RetryButton", body, {0.0f, -40.0f}, {500.0f, 185.0f});
    MakeButton(retry, "button.svg", "", 0.0f, On(lose, &LoseCanvas::OnClickRetry));
    Picture(Box("Icon", retry, {-150.0f, 14.0f}, {100.0f, 100.0f}), "retry.svg", 100);
    Label(Box("Caption", retry, {50.0f, 14.0f}, {280.0f, 100.0f}), "RETRY", 72.0f);
    lose->retryButton = Group(retry, 0.0f);
    return canvas->gameObject();
}

// ---- the HUD --------------------------------------------------------------------------------

ProgresBar* BuildProgresBar(platform::Transform* parent, platform::Image** gauge) {
    constexpr float WIDTH = 560.0f;
    // The bar sits 30 to the right of the centre, which makes room for the level disc on its left:
    // the group runs from -375 at the disc to 347 at the flag, within the 489 units that half of a
    // 978 wide canvas offers.
    RectTransform* bar = Box("ProgresBar", parent, TOP, {30.0f, -225.0f}, {WIDTH, 56.0f});
    auto* progress = bar->gameObject()->AddComponent<ProgresBar>();
    progress->rect = bar;
    Picture(bar, "progress_bar_bg.svg", static_cast<int>(WIDTH))->preserveAspect = false;
    platform::Image* fill =
        Picture(Stretch("Fill", bar), "progress_bar_fill.svg", static_cast<int>(WIDTH));
    fill->preserveAspect = false;
    fill->type = platform::Image::Type::Filled;
    fill->fillMethod = platform::Image::FillMethod::Horizontal;
    fill->fillOrigin = platform::Image::Origin::Left;
    progress->fill = fill;

    for (std::size_t i = 0; i < 3; ++i) {
        // Thresholds are fractions of the bar, measured from its left end: one of 0.5 would put
        // its line and star at 280. The finish stands at the full width, so the fill, the marks
        // and the finish share one scale.
        const float x = WIDTH * ProgresBar::STAR_THRESHOLDS[i];
        RectTransform* line = Box(fmt::format("Line{}", i), bar, LEFT, {x, 0.0f}, {5.0f, 56.0f});
        Solid(line, NAVY.WithAlpha(0.6f));
        progress->lines[i] = line->gameObject();
        RectTransform* star = Box(fmt::format("Star{}", i), bar, LEFT, {x, 52.0f}, {56.0f, 56.0f});
        Picture(star, "star.svg", 56);
        progress->stars[i] = star;
    }
    RectTransform* finish = Box("Finish", bar, LEFT, {WIDTH, 0.0f}, {14.0f, 84.0f});
    Rounded(finish, Color::White(), 6.0f);
    Rounded(Box("Flag", finish, {20.0f, 28.0f}, {34.0f, 26.0f}), RED, 4.0f);
    progress->finish = finish;
    RectTransform* pointer = Box("WaterEffect", bar, LEFT, {0.0f, 0.0f}, {30.0f, 76.0f});
    Rounded(pointer, Color::Hex(0x7fe7ff), 14.0f);
    progress->waterEffect = pointer;

    // The level's number in a disc at the start of the bar, ringed by the pool's gauge.
    RectTransform* disc = Box("Level", bar, LEFT, {-70.0f, 0.0f}, {110.0f, 110.0f});
    auto* discImage = disc->gameObject()->AddComponent<platform::Image>();
    discImage->sprite = platform::Sprites::Circle(110);
    discImage->color = NAVY;
    RectTransform* ring = Box("Gauge", disc, {0.0f, 0.0f}, {110.0f, 110.0f});
    auto* ringImage = ring->gameObject()->AddComponent<platform::Image>();
    ringImage->sprite = platform::Sprites::Ring(110, 10.0f);
    ringImage->color = GREEN;
    ringImage->type = platform::Image::Type::Filled;
    ringImage->fillMethod = platform::Image::FillMethod::Radial360;
    ringImage->fillOrigin = platform::Image::Origin::Top;
    // The gauge starts empty and goes back through the out parameter, which has to be a valid
    // pointer; BuildGameCanvas passes the address of a local and checks its own caller's pointer
    // later.
    ringImage->SetFillAmount(0.0f);
    *gauge = ringImage;
    progress->levelLabel = FittedLabel(Box("Number", disc, {0.0f, 0.0f}, {90.0f, 70.0f}), "1",
                                       52.0f, Color::White(), false);

    RectTransform* segments =
        Box("SegmentIndicator", parent, TOP, {30.0f, -290.0f}, {240.0f, 64.0f});
    auto* indicator = segments->gameObject()->AddComponent<SegmentIndicator>();
    for (std::size_t i = 0; i < 3; ++i) {
        RectTransform* check = Box(fmt::format("Check{}", i), segments,
                                   {(static_cast<float>(i) - 1.0f) * 75.0f, 0.0f}, {60.0f, 60.0f});
        Picture(check, "segment_off.svg", 60);
        // The tick covers the off picture at the same size, so a passed segment needs only its
        // tick shown and the off picture can stay.
        RectTransform* tick = Box("Passed", check, {0.0f, 0.0f}, {60.0f, 60.0f});
        Picture(tick, "segment_on.svg", 60);
        indicator->checks[i] = check;
        indicator->checksPassed[i] = tick;
    }
    progress->segmentIndicator = indicator;
    return progress;
}

platform::CanvasGroup* Banner(platform::Transform* parent, const char* name, const char* text,
                              Color color) {
    // Anchored at 62 percent of the height, about 1190 on a 1920 high canvas. The 940 width fits
    // the narrowest canvas of 978. The HUD's three banners share this place and start transparent
    // and inactive, so a banner has to be activated as well as faded in.
    RectTransform* box = Box(name, parent, {0.5f, 0.62f}, {0.0f, 0.0f}, {940.0f, 160.0f});
    FittedLabel(box, text, 110.0f, color);
    platform::CanvasGroup* group = Group(box, 0.0f);
    box->gameObject()->SetActive(false);
    return group;
}

}  // namespace

GameCanvas* BuildGameCanvas(platform::Transform* parent, platform::Image** gaugeOut) {
    platform::Canvas* canvas = ScreenCanvas("GameCanvas", ORDER_HUD, parent);
    RectTransform* root = canvas->rectTransform();
    auto* hud = canvas->gameObject()->AddComponent<GameCanvas>();
    hud->canvasGroup = canvas->GetComponent<platform::CanvasGroup>();

    RectTransform* cheer = Box("CheerUpBase", root, {0.5f, 0.55f}, {0.0f, 0.0f}, {700.0f, 500.0f});
    hud->cheerUpBase = cheer;

    // The top row fits the narrowest canvas: at 978 wide the level text ends at 420, this box runs
    // from 533 to 783 and the retry button from 813 to 943.
    RectTransform* moves = Box("Moves", root, TOP_RIGHT, {-320.0f, -90.0f}, {250.0f, 120.0f});
    Rounded(moves, Color::Hex(0x0d1b2a, 0.4f), 50.0f);
    Picture(Box("Icon", moves, {-62.0f, 0.0f}, {96.0f, 96.0f}), "moves.svg", 96);
    hud->movesLabel = Label(Box("Label", moves, {50.0f, 0.0f}, {130.0f, 100.0f}), "", 76.0f);

    hud->levelLabel =
        FittedLabel(Box("Level", root, TOP_LEFT, {230.0f, -90.0f}, {380.0f, 90.0f}), "", 60.0f);

    RectTransform* retry = Box("RetryButton", root, TOP_RIGHT, {-100.0f, -95.0f}, {130.0f, 130.0f});
    MakeButton(retry, "icon_button.svg", "", 0.0f, On(hud, &GameCanvas::OnClickRetry));
    Picture(Box("Icon", retry, {0.0f, 4.0f}, {80.0f, 80.0f}), "retry.svg", 80);
    hud->retryButton = retry->gameObject();

    platform::Image* gauge = nullptr;
    hud->progresBar = BuildProgresBar(root, &gauge);

    RectTransform* tutorial = Box("TutorialBar", root, TOP, {0.0f, -400.0f}, {900.0f, 120.0f});
    Rounded(tutorial, RED.WithAlpha(0.9f), 40.0f);
    FittedLabel(Box("Text", tutorial, {0.0f, 0.0f}, {840.0f, 100.0f}),
                "DON'T CUT THROUGH THE FISH!", 52.0f);
    hud->tutorialBar = Group(tutorial, 0.0f);
    tutorial->gameObject()->SetActive(false);

    RectTransform* oneMove = Box("OneMoveLeft", root, TOP, {0.0f, -520.0f}, {800.0f, 110.0f});
    Label(oneMove, "1 MOVE LEFT!", 80.0f, ORANGE);
    hud->oneMoveLeftText = oneMove->gameObject();
    oneMove->gameObject()->SetActive(false);

    hud->levelTitle = Banner(root, "LevelPassed", "LEVEL PASSED!", GOLD);
    hud->levelBonusBanner = Banner(root, "BonusLevel", "BONUS LEVEL", ORANGE);
    hud->levelFinishedTitle = Banner(root, "LevelFinished", "LEVEL FINISHED", GOLD);
    RectTransform* skip = Box("Skip", root, {0.5f, 0.1f}, {0.0f, 0.0f}, {300.0f, 130.0f});
    MakeButton(skip, "button_grey.svg", "SKIP", 56.0f, {});
    hud->skipButton = skip->gameObject();
    skip->gameObject()->SetActive(false);

    // Stars and score, anchored over the cup on move-based levels.
    RectTransform* group = Box("StarsScore", root, {0.5f, 0.2f}, {0.0f, 0.0f}, {600.0f, 300.0f});
    hud->starsScoreRect = group;
    RectTransform* starRow = Box("StarBar", group, {0.0f, 150.0f}, {360.0f, 110.0f});
    auto* starBar = starRow->gameObject()->AddComponent<StarBar>();
    std::array<platform::Image*, 3> fills{};
    for (std::size_t i = 0; i < 3; ++i) {
        RectTransform* holder =
            Box(fmt::format("Holder{}", i), starRow,
                {(static_cast<float>(i) - 1.0f) * 115.0f, 0.0f}, {100.0f, 100.0f});
        // Each 100 unit star is shown at 80. The fills start at zero, so only the empty stars are
        // visible until a fill amount is raised, which uncovers the star from the bottom.
        holder->SetLocalScale({0.8f, 0.8f, 1.0f});
        Picture(Stretch("Empty", holder), "star_empty.svg", 100);
        platform::Image* fill = Picture(Stretch("Fill", holder), "star.svg", 100);
        fill->type = platform::Image::Type::Filled;
        fill->fillMethod = platform::Image::FillMethod::Vertical;
        fill->fillOrigin = platform::Image::Origin::Bottom;
        fill->SetFillAmount(0.0f);
        fills[i] = fill;
    }
    starBar->star1 = fills[0];
    starBar->star2 = fills[1];
    starBar->star3 = fills[2];
    hud->starBar = starBar;
    // Two nested boxes of one size give the score two transforms, so one can be moved and the
    // other scaled at once without either overwriting the other.
    RectTransform* outer = Box("ScoreOuter", group, {0.0f, 0.0f}, {600.0f, 150.0f});
    RectTransform* inner = Box("ScoreHolder", outer, {0.0f, 0.0f}, {600.0f, 150.0f});
    hud->scoreOuterHolder = outer;
    hud->scoreHolder = inner;
    hud->scoreLabel = Label(Box("Score", inner, {0.0f, 0.0f}, {600.0f, 150.0f}), "0", 110.0f);
    RectTransform* bonus = Box("MovesBonus", group, {0.0f, -130.0f}, {700.0f, 90.0f});
    Label(bonus, "MOVES BONUS", 64.0f, GOLD);
    hud->movesBonusAnimation = bonus->gameObject();
    bonus->gameObject()->SetActive(false);
    // Looked up while the HUD is built, so RegisterScreenTemplates has to have run before
    // BuildGameCanvas.
    hud->movesBonusText_prefab = platform::Resources::Load(MOVES_BONUS_TEXT_TEMPLATE);
    BuildMultiplierBubble(root);

    // gaugeOut may be null when the caller has no use for the gauge. The HUD comes out inactive
    // with its fields wired, and it is up to the caller to turn it on.
    if (gaugeOut)
        *gaugeOut = gauge;
    canvas->gameObject()->SetActive(false);
    return hud;
}

// Only stores the builders under their names; a screen is built when its template is instantiated.
// The HUD is not among them, because callers build it directly through BuildGameCanvas.
void RegisterScreenTemplates() {
    platform::Resources::RegisterTemplate(SHADOW_CANVAS_TEMPLATE, BuildShadow);
    platform::Resources::RegisterTemplate(PAUSE_CANVAS_TEMPLATE, BuildPause);
    platform::Resources::RegisterTemplate(NO_INTERNET_CANVAS_TEMPLATE, BuildNoInternet);
    platform::Resources::RegisterTemplate(ERROR_CANVAS_TEMPLATE, BuildError);
    platform::Resources::RegisterTemplate(MOVES_BONUS_TEXT_TEMPLATE, BuildMovesBonusText);
    platform::Resources::RegisterTemplate(REVIVED_EFFECT_TEMPLATE, BuildRevivedEffect);
    platform::Resources::RegisterTemplate(WIN_CANVAS_TEMPLATE, BuildWin);
    platform::Resources::RegisterTemplate(LOSE_CANVAS_TEMPLATE, BuildLose);
    RegisterHomeTemplates();
}

}  // namespace game
