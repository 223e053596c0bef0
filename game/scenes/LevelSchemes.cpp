// Six grounds of our own, each with slides, a cup and fences that sit well on it. The grounds
// are light and the water is deep, so the pool always stands out from what is around it (a
// contrast of at least 3:1, which the tests check); the bonus levels' water is a bright lagoon
// green-blue with gold fences.

#include "game/scenes/LevelSchemes.h"

#include "game/scenes/LevelTemplates.h"

namespace game {
namespace {

using platform::Color;

platform::MaterialPtr Flat(const char* name, Color color) {
    auto m = std::make_shared<platform::Material>();
    m->name = name;
    m->color = color;
    return m;
}

LevelScheme Scheme(const char* name, Color ground, Color slides, Color cup, Color fenceUp,
                   Color fenceSides) {
    LevelScheme s;
    s.groundMaterial = Flat(name, ground);
    s.slidesMaterial = Flat(name, slides);
    s.cupColor = cup;
    s.fenceUpColor = fenceUp;
    s.fenceSidesColor = fenceSides;
    return s;
}

}  // namespace

std::vector<LevelScheme> DefaultLevelSchemes() {
    return {
        // Meadow: spring green, warm wood, an orange cup.
        Scheme("Meadow", Color::Hex(0xa9e5a0), Color::Hex(0xffffff), Color::Hex(0xff8c2e),
               Color::Hex(0xd08a4a), Color::Hex(0x7a4520)),
        // Beach: sand, driftwood, a red cup.
        Scheme("Beach", Color::Hex(0xf6e3b4), Color::Hex(0xfff8e6), Color::Hex(0xe8413c),
               Color::Hex(0xb07a4f), Color::Hex(0x5e3b22)),
        // Blossom: pale pink, white fences with plum sides, a violet cup.
        Scheme("Blossom", Color::Hex(0xffd1dc), Color::Hex(0xfff0f4), Color::Hex(0x8e44ad),
               Color::Hex(0xfdfdfd), Color::Hex(0x9c4f7a)),
        // Lemon: pale yellow, teal fences, a green cup.
        Scheme("Lemon", Color::Hex(0xfff1a8), Color::Hex(0xfffbe0), Color::Hex(0x2f9e44),
               Color::Hex(0x38b2ac), Color::Hex(0x1d5f5b)),
        // Lavender: pale violet, grey stone, a yellow cup.
        Scheme("Lavender", Color::Hex(0xe3d7ff), Color::Hex(0xf6f2ff), Color::Hex(0xf5b700),
               Color::Hex(0xb8b8c8), Color::Hex(0x4b4b63)),
        // Snow: white-blue, dark red fences, a blue cup.
        Scheme("Snow", Color::Hex(0xeef6fb), Color::Hex(0xffffff), Color::Hex(0x1c7ed6),
               Color::Hex(0xc0392b), Color::Hex(0x6e1f17)),
    };
}

LevelScheme BonusLevelScheme() {
    LevelScheme s;
    s.waterMaterial = MakeWaterMaterial(Color::Hex(0x08606b), Color::Hex(0x13909a));
    s.cupColor = Color::Hex(0xffc933);
    s.fenceUpColor = Color::Hex(0xffd43b);
    s.fenceSidesColor = Color::Hex(0x7a5200);
    return s;
}

}  // namespace game
