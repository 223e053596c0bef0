// Level colours: which scheme a level takes, what a bonus level takes from its own scheme, and
// whether every scheme of the game stays readable.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "game/actors/LevelColors.h"
#include "game/core/GameData.h"
#include "game/core/RemoteConfigLoader.h"
#include "game/scenes/LevelSchemes.h"
#include "game/scenes/LevelTemplates.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "tests/support/CoreTestSupport.h"

namespace {

using game::LevelColors;
using game::LevelScheme;
using platform::Color;

// WCAG relative luminance and contrast ratio.
float Channel(float c) {
    // Undoes the sRGB encoding of one channel, expected in 0 to 1, because luminance has to be
    // weighed in linear light. Very dark values sit on the straight part of the curve and the rest
    // on the power part.
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Luminance(Color c) {
    // The weights add up to 1, so white gives 1 and black gives 0. Alpha plays no part, so colours
    // should be opaque or already blended.
    return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b);
}
// The lighter colour always goes on top, so the order of the arguments does not matter. The result
// runs from 1 for equal colours to 21 for white on black (1.05 / 0.05).
float Contrast(Color a, Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
// Blends the stored channel values without linearising them: t = 0 gives a, t = 1 gives b. The
// result is always opaque.
Color Mix(Color a, Color b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}
// Expects six hex digits without a leading '#'. Three-digit shorthand is not expanded here, so the
// caller has to deal with it.
Color HexColor(const std::string& hex) {
    return Color::Hex(static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16)));
}

TEST(LevelColorsTest, SchemeIndexByBlocksOfFiveLevelsWrappingAround) {
    struct Case {
        // Levels count from 1, so levels 5 and 6 fall on either side of a block edge. Level 21 is
        // in block 4, which wraps to 0 with four schemes. Level 0 must still give a valid index.
        int level, count, index;
    } cases[] = {{1, 4, 0},  {5, 4, 0},  {6, 4, 1}, {10, 4, 1}, {11, 4, 2},
                 {20, 4, 3}, {21, 4, 0}, {1, 1, 0}, {37, 1, 0}, {0, 4, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(LevelColors::SchemeIndex(c.level, c.count), c.index)
            << "level " << c.level << " of " << c.count << " schemes";
}

class LevelColorsApplyTest : public ::testing::Test {
  protected:
    LevelColorsApplyTest() {
        for (int i = 0; i < 4; ++i) {
            LevelScheme s;
            s.groundMaterial = std::make_shared<platform::Material>();
            s.slidesMaterial = std::make_shared<platform::Material>();
            // Each colour uses a channel of its own (cup red, fence top green, fence sides blue)
            // and a strength of its own per scheme. A swapped field or a wrong index therefore
            // shows up in the value read back.
            s.cupColor = Color{0.1f * static_cast<float>(i + 1), 0.0f, 0.0f, 1.0f};
            s.fenceUpColor = Color{0.0f, 0.1f * static_cast<float>(i + 1), 0.0f, 1.0f};
            s.fenceSidesColor = Color{0.0f, 0.0f, 0.1f * static_cast<float>(i + 1), 1.0f};
            schemes.push_back(s);
        }
        // No ground or slide material is set here, since the tests expect those to come from the
        // level's own block even on a bonus level.
        bonus.waterMaterial = game::MakeWaterMaterial(Color::Hex(0x004040), Color::Hex(0x008080));
        bonus.cupColor = Color::Hex(0xffcc00);
        bonus.fenceUpColor = Color::Hex(0xffee00);
        bonus.fenceSidesColor = Color::Hex(0x886600);
    }

    platform::MeshRenderer* Renderer(const char* name) {
        return platform::GameObject::Create(name)->AddComponent<platform::MeshRenderer>();
    }

    // Hands over the fixture's fields as they are at the time of the call, so a test must change
    // them before calling this. Applying the colours is left to the test.
    LevelColors* Make() {
        auto* colors = platform::GameObject::Create("LevelColors")->AddComponent<LevelColors>();
        colors->levelSchemes = schemes;
        colors->bonusLevelScheme = bonus;
        colors->ground = ground;
        colors->slides = {slideLeft, slideRight, spare};
        colors->water = water;
        colors->cup = cup;
        colors->fence = fence;
        return colors;
    }

    // Must stay the first member: members are built in order of declaration, and the renderers
    // below create game objects in their initialisers.
    platform::Engine engine;
    core_test::CleanGameState state;
    std::vector<LevelScheme> schemes;
    LevelScheme bonus;
    platform::MeshRenderer* ground = Renderer("Ground");
    platform::MeshRenderer* slideLeft = Renderer("SlideLeft");
    platform::MeshRenderer* slideRight = Renderer("SlideRight");
    platform::MeshRenderer* spare = Renderer("Spare");
    platform::MaterialPtr water =
        game::MakeWaterMaterial(Color::Hex(0x0f4c8a), Color::Hex(0x1f86d0));
    platform::MaterialPtr cup = std::make_shared<platform::Material>();
    platform::MaterialPtr fence = game::MakeFenceMaterial(Color::White(), Color::White());
};

TEST_F(LevelColorsApplyTest, ABlockTakesItsSchemeEverywhere) {
    // Level 6 is in block (6 - 1) / 5 = 1, so scheme 1 is due, whose colour strength is 0.1 * (1 +
    // 1) = 0.2.
    game::GameData::level = 6;
    Make()->Apply();
    EXPECT_EQ(ground->sharedMaterial, schemes[1].groundMaterial);
    EXPECT_EQ(slideLeft->sharedMaterial, schemes[1].slidesMaterial);
    EXPECT_EQ(slideRight->sharedMaterial, schemes[1].slidesMaterial);
    EXPECT_NE(spare->sharedMaterial, schemes[1].slidesMaterial);  // only entries 0 and 1
    EXPECT_FLOAT_EQ(cup->color.r, 0.2f);
    EXPECT_FLOAT_EQ(fence->GetColor("_Color1_B").g, 0.2f);
    // These five properties take the sides colour, while _Color1_B above takes the top colour.
    for (const char* side : {"_Color1_D", "_Color1_F", "_Color1_L", "_Color1_R", "_Color1_T"})
        EXPECT_FLOAT_EQ(fence->GetColor(side).b, 0.2f) << side;
    // On an ordinary level the water must keep the colour it was built with.
    EXPECT_EQ(water->GetColor(game::WATER_DEEP_PROPERTY), Color::Hex(0x0f4c8a));
}

TEST_F(LevelColorsApplyTest, ABonusLevelTakesWaterCupAndFencesFromTheBonusScheme) {
    struct Case {
        bool bonusOn;
        int level;
        bool bonusLooks;
    } cases[] = {{true, 5, true}, {false, 5, false}, {true, 4, false}, {true, 10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " bonus " << c.bonusOn);
        game::RemoteConfigLoader::ABTestConfig.BonusLevelEnabled = c.bonusOn;
        game::GameData::level = c.level;
        // Apply is expected to write into the material itself, so the bonus colours of one round
        // would still be there in the next. The cup can be reused because every round is expected
        // to set its colour again.
        water = game::MakeWaterMaterial(Color::Hex(0x0f4c8a), Color::Hex(0x1f86d0));
        Make()->Apply();
        // Levels 4 and 5 give block 0 and level 10 gives 9 / 5 = 1. No wrapping is needed while
        // the cases stay within the four schemes.
        const std::size_t block = static_cast<std::size_t>((c.level - 1) / 5);
        EXPECT_EQ(ground->sharedMaterial, schemes[block].groundMaterial);
        EXPECT_EQ(slideLeft->sharedMaterial, schemes[block].slidesMaterial);
        if (c.bonusLooks) {
            EXPECT_EQ(water->GetColor(game::WATER_DEEP_PROPERTY), Color::Hex(0x004040));
            EXPECT_EQ(cup->color, Color::Hex(0xffcc00));
            EXPECT_EQ(fence->GetColor("_Color1_B"), Color::Hex(0xffee00));
            EXPECT_EQ(fence->GetColor("_Color1_T"), Color::Hex(0x886600));
        } else {
            EXPECT_EQ(water->GetColor(game::WATER_DEEP_PROPERTY), Color::Hex(0x0f4c8a));
            EXPECT_EQ(cup->color, schemes[block].cupColor);
        }
    }
}

// Every ground of the game against the water drawn on it (its middle depth, both the game's own
// water and the bonus water), and against the fences' sides, which outline the pool on it.
TEST(LevelSchemesTest, EveryGroundContrastsWithTheWaterAndTheFenceSides) {
    const auto schemes = game::DefaultLevelSchemes();
    // Stops the test on a short list, as the loop below would pass without checking anything if
    // the list were empty.
    ASSERT_GE(schemes.size(), 6u);
    const auto middle = [](const platform::MaterialPtr& m) {
        return Mix(m->GetColor(game::WATER_DEEP_PROPERTY),
                   m->GetColor(game::WATER_SHALLOW_PROPERTY), 0.5f);
    };
    const Color ownWater = middle(game::SharedWaterMaterial());
    const Color bonusWater = middle(game::BonusLevelScheme().waterMaterial);
    for (std::size_t i = 0; i < schemes.size(); ++i) {
        const Color ground = schemes[i].groundMaterial->color;
        EXPECT_GE(Contrast(ground, ownWater), 3.0f) << "scheme " << i;
        EXPECT_GE(Contrast(ground, bonusWater), 3.0f) << "scheme " << i << " on a bonus level";
        EXPECT_GE(Contrast(ground, schemes[i].fenceSidesColor), 3.0f) << "scheme " << i;
        EXPECT_GE(Contrast(ground, game::BonusLevelScheme().fenceSidesColor), 3.0f)
            << "scheme " << i << " on a bonus level";
        // Compares each ground with the earlier ones only, so every pair is checked once. Only
        // exact equality fails.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(ground, schemes[j].groundMaterial->color) << "schemes " << j << ", " << i;
    }
}

// The symbol on each ball (a white stroke) against the ball's face, its inner glow included.
TEST(LevelSchemesTest, BallSymbolsContrastWithTheirBall) {
    // The patterns rely on the order of the attributes and on lowercase hex digits, so the sprites
    // must keep that form when they are exported again.
    const std::regex face(R"re(r="56" fill="#([0-9a-f]{6})" stroke=)re");
    const std::regex glow(R"re(r="44" fill="#([0-9a-f]{6})" fill-opacity="([0-9.]+)")re");
    // The dot does not match a line break, so the symbol's group has to stand on one line.
    const std::regex symbol(R"re(<g fill="none" stroke="#([0-9a-f]{3,6})"[^>]*>(.+)</g>)re");
    for (const char* ball : {"plus1", "times2", "times3", "divide2", "mystery"}) {
        std::ifstream in(std::string(DRAINFALL_ASSET_DIR) + "/sprites/balls/" + ball + ".svg");
        ASSERT_TRUE(in) << ball;
        std::stringstream text;
        text << in.rdbuf();
        // The match results point into this string, so it must outlive them.
        const std::string svg = text.str();
        std::smatch f, g, s;
        ASSERT_TRUE(std::regex_search(svg, f, face)) << ball;
        ASSERT_TRUE(std::regex_search(svg, s, symbol)) << ball;
        Color background = HexColor(f[1]);
        // The glow is optional; a ball without a match is judged on its face alone. Otherwise its
        // opacity is the blend factor: a face channel of 0.2 under a glow of 0.6 at opacity 0.5
        // becomes 0.4.
        if (std::regex_search(svg, g, glow))
            background = Mix(background, HexColor(g[1]), std::stof(g[2]));
        const std::string stroke = s[1];
        // HexColor would read "fff" as 0x000fff, so this shorthand is handled apart. Any other
        // stroke colour needs all six digits.
        const Color mark = stroke == "fff" ? Color::White() : HexColor(stroke);
        EXPECT_GE(Contrast(mark, background), 3.0f) << ball;
    }
}

}  // namespace
