// A name is one of a few shapes, each built from short word lists: adjective and animal
// ("BraveOtter"), the same in lower case with an underscore and a number ("sunny_koala42"),
// an invented name of two or three syllables ("Milova"), or an invented name with a number
// ("Tobi77"). The lists hold only friendly words, and syllables are chosen from sets that
// cannot spell anything rude when joined.

#include "platform/services/NameGenerator.h"

#include <array>
#include <cctype>
#include <string_view>

namespace platform {
namespace {

constexpr std::array<std::string_view, 40> ADJECTIVES = {
    "Brave",  "Sunny",  "Lucky",  "Happy",  "Swift",  "Clever", "Mighty", "Jolly",
    "Cosmic", "Silent", "Fuzzy",  "Golden", "Little", "Royal",  "Sleepy", "Speedy",
    "Wild",   "Zesty",  "Bouncy", "Crispy", "Dizzy",  "Fancy",  "Gentle", "Magic",
    "Noble",  "Quick",  "Rapid",  "Shiny",  "Snappy", "Tiny",   "Witty",  "Cheery",
    "Frosty", "Lively", "Mellow", "Plucky", "Rosy",   "Stormy", "Turbo",  "Breezy"};

constexpr std::array<std::string_view, 40> ANIMALS = {
    "Otter",  "Koala",  "Panda",  "Tiger",   "Falcon",   "Dolphin", "Fox",     "Penguin",
    "Turtle", "Beaver", "Badger", "Rabbit",  "Hedgehog", "Owl",     "Lynx",    "Walrus",
    "Gecko",  "Moose",  "Raven",  "Seal",    "Squid",    "Puffin",  "Llama",   "Bison",
    "Crab",   "Heron",  "Lemur",  "Marmot",  "Narwhal",  "Pelican", "Sparrow", "Yak",
    "Salmon", "Kiwi",   "Frog",   "Hamster", "Mole",     "Newt",    "Quokka",  "Zebra"};

// Openings and middles end on a vowel and middles and closings start on a consonant, so any
// opening, middle and closing make something pronounceable.
constexpr std::array<std::string_view, 24> OPENINGS = {
    "Ma", "Lo", "Ti", "Ka", "Ro", "Ne", "Sa", "Mi", "Be", "Da", "Fe", "Jo",
    "Lu", "Vi", "Ze", "Pa", "Ri", "No", "Ha", "Yu", "Ce", "Ga", "To", "Eli"};
constexpr std::array<std::string_view, 16> MIDDLES = {
    "ra", "li", "no", "ve", "mi", "te", "ri", "lo", "sa", "be", "di", "ne", "ko", "la", "mo", "vi"};
constexpr std::array<std::string_view, 16> CLOSINGS = {"n",   "ra",  "lo",  "mi", "no",  "ris",
                                                       "lie", "vin", "nna", "ro", "bel", "sa",
                                                       "ric", "ya",  "lia", "nus"};

template <std::size_t N>
std::string_view Pick(RandomState& rng, const std::array<std::string_view, N>& words) {
    return words[rng.NextU32() % N];
}

std::string Invented(RandomState& rng) {
    std::string name(Pick(rng, OPENINGS));
    if (rng.NextU32() % 2 == 0)
        name += Pick(rng, MIDDLES);
    name += Pick(rng, CLOSINGS);
    return name;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string NameGenerator::Generate(RandomState& rng) {
    const std::uint32_t shape = rng.NextU32() % 10;
    if (shape < 4) {
        std::string name(Pick(rng, ADJECTIVES));
        return name += Pick(rng, ANIMALS);
    }
    if (shape < 6) {
        std::string name = Lower(Pick(rng, ADJECTIVES)) + "_" + Lower(Pick(rng, ANIMALS));
        return name += std::to_string(rng.NextU32() % 99 + 1);
    }
    if (shape < 8)
        return Invented(rng);
    std::string name = Invented(rng);
    return name += std::to_string(rng.NextU32() % 90 + 10);
}

std::string NameGenerator::Generate(std::int32_t seed) {
    RandomState rng(static_cast<std::uint32_t>(seed));
    return Generate(rng);
}

}  // namespace platform
