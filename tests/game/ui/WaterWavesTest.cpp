// The water-wave effects of the screens: the wave mesh, the breathing label, the draining
// progress display, the picture over its water and its development panel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/ui/PhotoWaterWaves.h"
#include "game/ui/UIScaleWave.h"
#include "game/ui/WaveMeshEffect.h"
#include "game/ui/WavesProgress.h"
#include "game/ui/testWaterWavesGUI.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprites.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImmediateGui.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDraw.h"

namespace {

using game::WaveMeshEffect;
using platform::Rect;
using platform::Vertex2D;

// Shared ground for the wave tests: an engine, a 1080 x 1920 screen and one canvas. The members
// are built before the constructor's body runs, so the engine already exists when the canvas is
// created. The canvas is a plain pointer that the fixture never deletes.
class WaterWavesTest : public ::testing::Test {
  protected:
    WaterWavesTest() {
        // Set before the canvas is created. The panel test also counts its pointer positions from
        // this height of 1920.
        platform::Screen::SetTargetSize(1080, 1920);
        canvas = platform::Canvas::Create("Canvas");
    }
    /// An element of `size` at the centre of `parent` (the canvas by default).
    platform::RectTransform* Element(const char* name, glm::vec2 size,
                                     platform::Transform* parent = nullptr) {
        auto* rt = platform::RectTransform::Create(name, parent ? parent : canvas->transform());
        rt->SetSizeDelta(size);
        return rt;
    }
    // A 2 x 2 picture of one colour. The tests tell pictures apart by their sprite pointer, so the
    // content hardly matters.
    static platform::SpritePtr Picture(std::uint32_t argb) {
        const std::uint32_t pixels[4] = {argb, argb, argb, argb};
        return platform::Sprites::FromPixels(2, 2, pixels);
    }
    /// Runs frames of 1/60 s until `seconds` of game time have passed.
    void Seconds(float seconds) { engine.RunSeconds(seconds); }

    platform::Engine engine;
    platform::Canvas* canvas = nullptr;
};

// The whole rectangle as plain triangles: a horizontal fill with amount 1 leaves nothing out, and
// the texture runs from 0 to 1 across it.
std::vector<Vertex2D> Quad(Rect r) {
    return platform::Image::FillTriangles(r, {0, 0, 1, 1}, platform::Image::FillMethod::Horizontal,
                                          platform::Image::Origin::Left, true, 1.0f,
                                          platform::Color::White());
}

TEST_F(WaterWavesTest, TheWaveMeshCutsThePictureIntoSmallCellsAndMovesThemByTheWaveHeight) {
    // The width of 360 is ten cells of 36, while the height of 120 is 3.33 cells, so the grid must
    // also cope with a last row that is cut short.
    const Rect rect{-180, -60, 360, 120};
    auto* effect = platform::GameObject::Create("Waves")->AddComponent<WaveMeshEffect>();
    effect->cellSize = 36;
    struct Case {
        const char* name;
        std::vector<Vertex2D> picture;
    };
    for (const Case& c :
         {Case{"rectangle", Quad(rect)},
          Case{"radial fill", platform::Image::FillTriangles(rect, {0, 0, 1, 1},
                                                             platform::Image::FillMethod::Radial360,
                                                             platform::Image::Origin::Bottom, true,
                                                             0.6f, platform::Color::White())}}) {
        SCOPED_TRACE(c.name);
        const std::vector<Vertex2D> grid = effect->Cut(c.picture);
        // Equal areas mean that the cutting neither loses a piece nor lays two over each other.
        // The tolerance of 1 is small beside the rectangle's 360 x 120 = 43200.
        EXPECT_NEAR(platform::TriangleArea(grid), platform::TriangleArea(c.picture), 1.0f);
        // Three vertices in a row make one triangle, and its bounding box may not be larger than a
        // cell either way.
        for (std::size_t i = 0; i < grid.size(); i += 3) {
            glm::vec2 lo = grid[i].position, hi = lo;
            for (std::size_t k = i; k < i + 3; ++k) {
                lo = glm::min(lo, grid[k].position);
                hi = glm::max(hi, grid[k].position);
            }
            EXPECT_LE(hi.x - lo.x, 36.0f + 0.01f);
            EXPECT_LE(hi.y - lo.y, 36.0f + 0.01f);
        }
    }
    // Ten columns by four rows, as 120 / 36 is rounded up, with two triangles of three vertices in
    // each cell: 240 vertices.
    EXPECT_EQ(effect->Cut(Quad(rect)).size(), 10u * 4u * 6u);
    // The texture follows the cells: the top-left corner keeps the picture's top-left.
    for (const Vertex2D& v : effect->Cut(Quad(rect)))
        EXPECT_NEAR(v.uv.x, (v.position.x - rect.x) / rect.width, 1e-4f);

    // The corners move by at most the wave height; pinned, the bottom edge stays put.
    for (bool pinned : {false, true}) {
        effect->pinBottom = pinned;
        effect->SetWaveHeight(12);
        float most = 0;
        for (float t : {0.0f, 0.4f, 1.3f, 2.9f})
            for (const Vertex2D& v : effect->Cut(Quad(rect))) {
                const glm::vec2 moved = effect->Displace(v.position, rect, t);
                EXPECT_LE(std::abs(moved.y - v.position.y), 12.0f + 1e-3f);
                // The y axis points up, so rect.y is the bottom edge. The comparison is exact
                // because the cut keeps edge vertices on the edge, and a pinned one may not move
                // sideways either.
                if (pinned && v.position.y == rect.y) {
                    EXPECT_EQ(moved, v.position);
                }
                most = std::max(most, std::abs(moved.y - v.position.y));
            }
        // The limit above would also hold for waves that never move. Asking for more than half of
        // the height of 12 at one of the sampled times rules that out.
        EXPECT_GT(most, 6.0f) << "the waves show";
    }
    effect->SetWaveHeight(0);
    for (const Vertex2D& v : Quad(rect))
        EXPECT_EQ(effect->Displace(v.position, rect, 1.0f), v.position);
}

// Records the smallest and largest scale over a whole swell. The scale runs between 1 - amount and
// 1 + amount, so 0.3 gives 0.7 to 1.3.
TEST_F(WaterWavesTest, TheScaleWaveSwellsAndShrinksByItsAmountAndAnAmountOfZeroKeepsTheScale) {
    struct Case {
        float amount;
        float smallest, largest;
    };
    for (Case c : {Case{0.3f, 0.7f, 1.3f}, Case{0.0f, 1.0f, 1.0f}}) {
        SCOPED_TRACE(c.amount);
        auto* label = Element("Title", {600, 120});
        label->gameObject()->AddComponent<platform::Text>()->text = "Drainfall";
        auto* wave = label->gameObject()->AddComponent<game::UIScaleWave>();
        wave->_amount = c.amount;
        // Checked before any frame has run: the component finds the Text on its own object as it
        // is added, so the Text has to be there first.
        EXPECT_EQ(wave->_text.get(), label->gameObject()->GetComponent<platform::Text>());
        float smallest = 10, largest = 0;
        // One whole swell at the default speed: 2π seconds.
        for (int frame = 0; frame < 380; ++frame) {
            engine.Step(1.0f / 60);
            const glm::vec3 s = label->localScale();
            EXPECT_EQ(s.x, s.y);
            EXPECT_EQ(s.x, s.z);
            smallest = std::min(smallest, s.x);
            largest = std::max(largest, s.x);
        }
        EXPECT_NEAR(smallest, c.smallest, 1e-3f);
        EXPECT_NEAR(largest, c.largest, 1e-3f);
        // Exact here, where the check above allows a small error: an amount of zero must leave the
        // scale at 1 and not merely close to it.
        if (c.amount == 0.0f) {
            EXPECT_EQ(smallest, 1.0f);
            EXPECT_EQ(largest, 1.0f);
        }
        platform::Destroy(label->gameObject());
    }
}

// The value falls by 100 / 20 = 5 a second. The wave height follows it from 12 down to 1 and the
// layers sink from y 0 to -50, both in a straight line.
TEST_F(WaterWavesTest, TheProgressDrainsFromOneHundredToZeroInTwentySecondsAndThenRests) {
    auto* display = Element("Progress", {800, 400});
    auto* back = Element("WavesBack", {800, 300}, display);
    auto* front = Element("WavesFront", {800, 300}, display);
    // The layers start at different x and depth, so finding them equal later shows that the back
    // one has taken over the front one's place.
    back->SetLocalPosition({-70, 0, 0});
    front->SetLocalPosition({30, 0, 2});
    auto* backWaves = back->gameObject()->AddComponent<WaveMeshEffect>();
    auto* frontWaves = front->gameObject()->AddComponent<WaveMeshEffect>();
    back->gameObject()->AddComponent<platform::Image>();
    front->gameObject()->AddComponent<platform::Image>();
    auto* label =
        Element("Percent", {300, 100}, display)->gameObject()->AddComponent<platform::Text>();
    auto* progress = display->gameObject()->AddComponent<game::WavesProgress>();
    progress->wavesBack = backWaves;
    progress->wavesFront = frontWaves;
    progress->txtProgress = label;

    engine.Step(1.0f / 60);
    // One frame takes off 5 / 60 = 0.083, which leaves 99.917. The label cuts the fraction off
    // instead of rounding, so it already reads 99.
    EXPECT_EQ(label->text, "99%");
    EXPECT_NEAR(frontWaves->waveHeight, 12.0f, 0.01f);
    EXPECT_NEAR(front->localPosition().y, 0.0f, 0.05f);
    EXPECT_EQ(back->localPosition(), front->localPosition()) << "x and depth of the front layer";
    EXPECT_EQ(front->localPosition().x, 30.0f);
    EXPECT_EQ(front->localPosition().z, 2.0f);

    // The integer part of what is left: 37.8 % reads 37 %.
    progress->progress = 37.8f + 5.0f / 60.0f;
    engine.Step(1.0f / 60);
    EXPECT_EQ(label->text, "37%");
    EXPECT_NEAR(frontWaves->waveHeight, 1.0f + 11.0f * 0.378f, 0.01f);
    EXPECT_NEAR(back->localPosition().y, -50.0f + 50.0f * 0.378f, 0.01f);

    progress->StartProgress();
    // Slightly more than the 20 s needed, so that rounding in the frame times cannot leave a rest.
    Seconds(20.05f);
    EXPECT_EQ(label->text, "0%");
    EXPECT_FALSE(progress->isProgress);
    for (WaveMeshEffect* layer : {backWaves, frontWaves})
        EXPECT_EQ(layer->waveHeight, 1.0f);
    EXPECT_EQ(back->localPosition(), glm::vec3(30, -50, 2));
    EXPECT_EQ(front->localPosition(), glm::vec3(30, -50, 2));

    // A marker that any further write to the label would replace, even one that wrote 0% again.
    label->text = "untouched";
    Seconds(5.0f);
    EXPECT_EQ(label->text, "untouched") << "the count-down has stopped";
    // A finished display can be started again and begins from the full value.
    progress->StartProgress();
    engine.Step(1.0f / 60);
    EXPECT_EQ(label->text, "99%");
}

// Builds a picture with water over the lower half of its frame and connects the parts to the
// component under test. The two sprites are declared below but have default initialisers, so they
// exist before the constructor's body uses them.
class PhotoWaterWavesTest : public WaterWavesTest {
  protected:
    PhotoWaterWavesTest() {
        auto* frame = Element("Photo", {600, 800});
        auto image = [&](const char* name) {
            return Element(name, {600, 400}, frame)->gameObject()->AddComponent<platform::Image>();
        };
        auto* normal = image("Picture");
        auto* background = image("Background");
        // This local is the image on the canvas and hides the sprite member of the same name for
        // the rest of the constructor.
        auto* water = image("Water");
        water->transform()->SetLocalPosition({0, -200, 0});
        auto* waves = water->gameObject()->AddComponent<WaveMeshEffect>();
        // Flat water keeps the top edge straight, so the texture row read there is exactly 0 or 1.
        waves->SetWaveHeight(0);
        photo = frame->gameObject()->AddComponent<game::PhotoWaterWaves>();
        photo->imageNormal = normal;
        photo->imageBackground = background;
        photo->imageWaves = water;
        photo->waves = waves;
        photo->photoSprite = picture;
    }
    /// The texture row (0 top, 1 bottom) the water shows at its top edge on the screen.
    float TopRowOfTheWater() {
        const platform::UiDrawList list = platform::CanvasSystem::Build();
        for (const platform::UiDrawCommand& c : list.commands()) {
            if (c.source != photo->imageWaves.get())
                continue;
            const Vertex2D* top = &c.vertices.front();
            for (const Vertex2D& v : c.vertices)
                if (v.position.y > top->position.y)
                    top = &v;
            return top->uv.y;
        }
        return -1;
    }
    platform::SpritePtr picture = Picture(0xff3366cc);
    platform::SpritePtr water = Picture(0xff2288aa);
    game::PhotoWaterWaves* photo = nullptr;
};

TEST_F(PhotoWaterWavesTest, WithoutAWaterPictureTheWaterIsThePictureUpsideDownUntilOneIsGiven) {
    engine.Step(1.0f / 60);
    EXPECT_EQ(photo->imageNormal->sprite, picture);
    EXPECT_EQ(photo->imageWaves->sprite, picture);
    EXPECT_EQ(photo->imageBackground->sprite, picture);
    // A scale of -1 on x alone says nothing about up and down, so the row that is really drawn at
    // the top edge is checked as well.
    EXPECT_EQ(photo->imageWaves->transform()->localScale(), glm::vec3(-1, 1, 1));
    EXPECT_FLOAT_EQ(TopRowOfTheWater(), 1.0f) << "the picture's bottom row meets it";

    photo->ChangePhotoTexture(picture, water);
    EXPECT_EQ(photo->imageNormal->sprite, picture);
    EXPECT_EQ(photo->imageWaves->sprite, water);
    EXPECT_EQ(photo->imageBackground->sprite, water);
    EXPECT_EQ(photo->imageWaves->transform()->localScale(), glm::vec3(1, 1, 1));
    EXPECT_FLOAT_EQ(TopRowOfTheWater(), 0.0f);

    // The sprite is the same as in the step before, so the row tells them apart: back at 1, the
    // water is again the picture upside down and no longer a water picture of its own.
    photo->ChangePhotoTexture(water, nullptr);
    EXPECT_EQ(photo->imageWaves->sprite, water);
    EXPECT_FLOAT_EQ(TopRowOfTheWater(), 1.0f);
}

// Presses the panel's buttons with real pointer input. The item with a water picture must show it
// upright, and the one without must go back to the mirrored picture.
TEST_F(PhotoWaterWavesTest, ThePanelButtonsShowTheirItemsDownTheTopLeftCorner) {
    auto* panel = platform::GameObject::Create("Panel")->AddComponent<game::testWaterWavesGUI>();
    panel->photoWaterWaves = photo;
    panel->items = {{"Lake", picture, nullptr}, {"Sea", picture, water}};
    engine.Step(1.0f / 60);
    // The second button: 130 x 35 at (10, 55) from the top-left.
    const glm::vec2 onSea{75, 1920 - 72};
    // Press and release are queued in separate frames, so the panel sees the button held before it
    // is let go.
    platform::Input::QueuePointer(0, platform::PointerAction::Down, onSea);
    engine.Step(1.0f / 60);
    platform::Input::QueuePointer(0, platform::PointerAction::Up, onSea);
    engine.Step(1.0f / 60);
    EXPECT_EQ(photo->imageWaves->sprite, water);
    EXPECT_EQ(photo->imageWaves->transform()->localScale(), glm::vec3(1, 1, 1));

    // The first button lies 45 higher than the second. Choosing it after Sea also shows that the
    // water picture set before is dropped.
    const glm::vec2 onLake{75, 1920 - 27};
    platform::Input::QueuePointer(0, platform::PointerAction::Down, onLake);
    engine.Step(1.0f / 60);
    platform::Input::QueuePointer(0, platform::PointerAction::Up, onLake);
    engine.Step(1.0f / 60);
    EXPECT_EQ(photo->imageWaves->sprite, picture);
    EXPECT_EQ(photo->imageWaves->transform()->localScale(), glm::vec3(-1, 1, 1));

    // With no items the panel must draw nothing at all, not even an empty frame.
    panel->items.clear();
    engine.Step(1.0f / 60);
    EXPECT_TRUE(platform::ImmediateGui::LastPass().commands().empty());
}

}  // namespace
