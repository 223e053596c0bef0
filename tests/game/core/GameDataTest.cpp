/*
 * Checks the game's static state: the values kept in PlayerPrefs and the per-level fields that
 * Reset works out. Guarded numbers are stored beside a check under the same key with "-check"
 * added, and a read falls back to the default when the two disagree. The storage tests write,
 * restart and read again, or plant bad entries directly in the store. The Reset tests go through
 * StartLevel, which sets the switches and the level before calling Reset. As the state is static
 * and shared between tests, the fixture holds a CleanGameState for each one.
 */
#include "game/core/GameData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/RemoteConfigLoader.h"
#include "platform/base/Random.h"
#include "platform/services/Haptics.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/StableHash.h"
#include "tests/support/CoreTestSupport.h"

namespace {

using game::GameData;
using game::GameState;
using platform::PlayerPrefs;

class GameDataTest : public ::testing::Test {
  protected:
    core_test::CleanGameState clean_;
};

TEST_F(GameDataTest, FreshStoreReadsEveryDefault) {
    GameData::Init();
    // _level() reads the saved value, while level is the field in memory; Init has to bring the
    // two into line.
    EXPECT_EQ(GameData::_level(), 1);
    EXPECT_EQ(GameData::level, 1) << "a first run is on level 1 from start-up on";
    EXPECT_EQ(GameData::_rank(), 99999);
    EXPECT_EQ(GameData::scoreBest(), 0);
    EXPECT_EQ(GameData::diamonds(), 0);
    EXPECT_EQ(GameData::keys(), 0);
    EXPECT_EQ(GameData::totalScore(), 0);
    EXPECT_FALSE(GameData::vibration());
    // Skin 0 is owned from the start in both lists, so neither is ever empty on a first run.
    EXPECT_EQ(GameData::skins, std::vector<int>{0});
    EXPECT_EQ(GameData::skinsStatic, std::vector<int>{0});
}

TEST_F(GameDataTest, CheckIsTheStableHashOfTheDecimalText) {
    EXPECT_EQ(GameData::CheckOf(7), platform::StableHash32Signed("7"));
    EXPECT_EQ(GameData::CheckOf(-7), platform::StableHash32Signed("-7"));
    // The hash covers the full 64-bit number. Cut down to 32 bits the text would be "705032704"
    // and the check would differ.
    EXPECT_EQ(GameData::CheckOf(5000000000LL), platform::StableHash32Signed("5000000000"));
    // Pinned: the check is saved, so it must never change between builds.
    EXPECT_EQ(GameData::CheckOf(1), static_cast<std::int32_t>(0x340CA71Cu));
}

TEST_F(GameDataTest, GuardedReadsTakeTheValueOnlyWithItsCheck) {
    struct Case {
        const char* key;
        int stored;
        std::optional<int> check;  // nothing: no check stored
        std::function<int()> read;
        int expected;
    };
    // A value whose check is wrong or absent reads as the default, so level 7 with the check of 8
    // gives 1. The sign counts: the check of -250 does not fit 250. A stored check of 0 is an
    // ordinary mismatch, not a sign that the check may be skipped.
    const std::vector<Case> cases = {
        {"level", 7, GameData::CheckOf(7), [] { return GameData::_level(); }, 7},
        {"level", 7, GameData::CheckOf(8), [] { return GameData::_level(); }, 1},
        {"level", 7, std::nullopt, [] { return GameData::_level(); }, 1},
        {"level", 1, 12345, [] { return GameData::_level(); }, 1},  // default skips the check
        {"rank", 99999, 1, [] { return GameData::_rank(); }, 99999},
        {"rank", 40, GameData::CheckOf(40), [] { return GameData::_rank(); }, 40},
        {"diamonds", -5, GameData::CheckOf(-5), [] { return GameData::diamonds(); }, -5},
        {"diamonds", 250, GameData::CheckOf(-250), [] { return GameData::diamonds(); }, 0},
        {"scoreBest", 900, GameData::CheckOf(900), [] { return GameData::scoreBest(); }, 900},
        {"keys", 3, 0, [] { return GameData::keys(); }, 0},
    };
    for (const Case& c : cases) {
        // Without this, the check stored by an earlier row would still be there for the row that
        // stores none.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt(c.key, c.stored);
        if (c.check)
            PlayerPrefs::SetInt(std::string(c.key) + "-check", *c.check);
        EXPECT_EQ(c.read(), c.expected) << c.key << " stored as " << c.stored;
    }
}

TEST_F(GameDataTest, WritesSurviveARestartWithTheirChecks) {
    GameData::_level(12);
    GameData::scoreBest(4321);
    GameData::diamonds(77);
    GameData::keys(2);
    GameData::_rank(512);
    const std::int64_t big = 5'000'000'123LL;  // above 2^31
    GameData::totalScore(big);
    GameData::vibration(true);
    EXPECT_EQ(GameData::level, 12) << "writing the saved level sets the field too";

    clean_.Restart();
    // Clears the fields in memory, so the values below have to come from the store through Init
    // and the getters.
    GameData::ResetForTests();
    GameData::Init();
    EXPECT_EQ(GameData::_level(), 12);
    EXPECT_EQ(GameData::level, 12) << "known from start-up, before the first level starts";
    EXPECT_EQ(GameData::scoreBest(), 4321);
    EXPECT_EQ(GameData::diamonds(), 77);
    EXPECT_EQ(GameData::keys(), 2);
    EXPECT_EQ(GameData::_rank(), 512);
    EXPECT_EQ(GameData::totalScore(), big);
    // The total is kept as decimal text because it can exceed a 32-bit entry, and its check is the
    // hash of that same text.
    EXPECT_EQ(PlayerPrefs::GetString("totalScore"), "5000000123");
    EXPECT_EQ(PlayerPrefs::GetInt("totalScore-check"), platform::StableHash32Signed("5000000123"));
    EXPECT_TRUE(GameData::vibration());
    EXPECT_EQ(PlayerPrefs::GetInt("vibration"), 1);
}

TEST_F(GameDataTest, TheVibrationPreferenceSwitchesTheHaptics) {
    for (const bool saved : {true, false}) {
        SCOPED_TRACE(saved);
        PlayerPrefs::SetInt("vibration", saved ? 1 : 0);
        // Set to the opposite first, so Init has to change the haptics in both rounds and cannot
        // pass by leaving them alone.
        platform::Haptics::SetEnabled(!saved);
        GameData::Init();
        EXPECT_EQ(platform::Haptics::IsEnabled(), saved) << "read at start-up";
        GameData::vibration(!saved);
        EXPECT_EQ(platform::Haptics::IsEnabled(), !saved) << "written from the settings";
    }
}

TEST_F(GameDataTest, TamperedTotalScoreReadsZero) {
    GameData::totalScore(5'000'000'000LL);
    // Only the text is changed; the check still belongs to 5000000000, so the read gives 0.
    PlayerPrefs::SetString("totalScore", "5000000001");
    EXPECT_EQ(GameData::totalScore(), 0);
}

TEST_F(GameDataTest, UnreadableTextsReadAsDefaultsWithOneLine) {
    // Among these are trailing letters, an exponent, a leading space and a number too large for 64
    // bits. Parsing is strict: a text that merely begins with digits, such as "12abc", does not
    // read as 12.
    for (const char* text : {"12abc", "", "1e5", " 42", "99999999999999999999"}) {
        // A new recorder for each text, so the count below belongs to that text alone.
        core_test::LineRecorder warnings(platform::LogLevel::Warning);
        PlayerPrefs::SetString("totalScore", text);
        PlayerPrefs::SetInt("totalScore-check", 0);
        EXPECT_EQ(GameData::totalScore(), 0) << text;
        // One line in all: a text that cannot be parsed is not reported a second time because of
        // its check.
        EXPECT_EQ(warnings.lines.size(), 1u) << text;
    }
    // These fail in different ways: no JSON at all, a string where the list belongs, a bare list,
    // a fraction as an element, and an object without the key.
    for (const char* text : {"not json", "{\"ToWrap\":\"0\"}", "[0]", "{\"ToWrap\":[0.5]}", "{}"}) {
        core_test::LineRecorder warnings(platform::LogLevel::Warning);
        PlayerPrefs::SetString("skinsUnlocked", text);
        // The second list is valid each time and must be kept: one unreadable list does not reset
        // the other.
        PlayerPrefs::SetString("skinsStaticUnlocked", "{\"ToWrap\":[0,3]}");
        GameData::Init();
        EXPECT_EQ(GameData::skins, std::vector<int>{0}) << text;
        EXPECT_EQ(GameData::skinsStatic, (std::vector<int>{0, 3})) << text;
        EXPECT_EQ(warnings.lines.size(), 1u) << text;
    }
}

TEST_F(GameDataTest, UnlockedSkinsAreAppendedAndSaved) {
    GameData::Init();
    GameData::UnlockSkin(4);
    // Unlocking does not look for an existing entry, so a repeated skin is stored twice and the
    // list becomes 0, 4, 4. Code that counts entries would count it twice.
    GameData::UnlockSkin(4);
    GameData::UnlockSkinStatic(2);
    // Nothing here asks for a save, so the unlocks themselves must have written the lists for them
    // to outlast the restart.
    clean_.Restart();
    EXPECT_EQ(PlayerPrefs::GetString("skinsUnlocked"), "{\"ToWrap\":[0,4,4]}");
    EXPECT_EQ(PlayerPrefs::GetString("skinsStaticUnlocked"), "{\"ToWrap\":[0,2]}");
    GameData::Init();
    EXPECT_EQ(GameData::skins, (std::vector<int>{0, 4, 4}));
}

// ---- Reset ----

struct Switches {
    // An empty {} passed to StartLevel means these values: move-based play and the better end on,
    // sequenced and bonus levels off.
    bool moveBased = true;
    bool betterEnd = true;
    bool sequenced = false;
    bool bonus = false;
};

// One row of the table: the switches and the level go in, and the remaining fields are what Reset
// must produce.
struct LevelCase {
    const char* name;
    Switches switches;
    int level;
    int moves;
    int segments;
    float difficulty;
    int star1, star2, star3;
    bool bonusLevel;
};

class GameDataResetTest : public GameDataTest {
  protected:
    // The switches and the level are set first because Reset works from both. State, score and the
    // win and fail counts are left alone, so a test can set them beforehand to describe how the
    // previous level ended.
    void StartLevel(int level, const Switches& s) {
        auto& ab = game::RemoteConfigLoader::ABTestConfig;
        ab.MoveBasedGameplayEnabled = s.moveBased;
        ab.BetterEndLevelSlicesEnabled = s.betterEnd;
        ab.SequencedLevelEnabled = s.sequenced;
        ab.BonusLevelEnabled = s.bonus;
        GameData::_level(level);
        GameData::Reset();
    }
};

TEST_F(GameDataResetTest, MovesStarsPoolsAndDifficultyByLevel) {
    const Switches defaults;
    // Named initialisers change only the switch they mention; the others keep the defaults of
    // Switches.
    const Switches sequenced{.sequenced = true};
    const Switches plain{.moveBased = false, .betterEnd = false};
    const Switches moveOnly{.betterEnd = false};
    const Switches bonus{.bonus = true};
    // Moves are 10 on level 1, 9 up to level 5 and 8 from level 6, times the number of segments: 2
    // x 9 = 18 and 3 x 8 = 24. With several segments the star limits grow by 2, 8 and 16 times
    // that number: on level 3 the first is 2000 x 4 = 8000 and the second 5000 x 16 = 80000.
    // Difficulty is 0.8 with no switches, 0.725 with move-based play, 0.7 with the better end too,
    // and 0.65 when sequenced as well.
    const std::vector<LevelCase> cases = {
        {"default level 1", defaults, 1, 10, 1, 0.7f, 1000, 2500, 5000, false},
        {"default level 2", defaults, 2, 9, 1, 0.7f, 2000, 5000, 10000, false},
        {"default level 5", defaults, 5, 9, 1, 0.7f, 2000, 5000, 10000, false},
        {"default level 6", defaults, 6, 8, 1, 0.7f, 2500, 7500, 15000, false},
        {"default level 10", defaults, 10, 8, 1, 0.7f, 2500, 7500, 15000, false},
        {"no switches", plain, 3, 9, 1, 0.8f, 2000, 5000, 10000, false},
        {"move based only", moveOnly, 3, 9, 1, 0.725f, 2000, 5000, 10000, false},
        {"sequenced level 1", sequenced, 1, 10, 1, 0.65f, 1000, 2500, 5000, false},
        {"sequenced level 3", sequenced, 3, 18, 2, 0.65f, 8000, 80000, 320000, false},
        {"sequenced level 6", sequenced, 6, 24, 3, 0.65f, 15000, 180000, 720000, false},
        {"bonus level 5", bonus, 5, 9, 1, 0.7f, 2000, 5000, 10000, true},
        {"bonus level 10", bonus, 10, 8, 1, 0.7f, 2500, 7500, 15000, true},
        {"bonus switch, level 11", bonus, 11, 8, 1, 0.7f, 2500, 7500, 15000, false},
    };
    for (const LevelCase& c : cases) {
        // Rows share one test without a clean-up between them. This is sound because StartLevel
        // sets all four switches and the level each time.
        StartLevel(c.level, c.switches);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GameData::level, c.level);
        EXPECT_EQ(GameData::moves, c.moves);
        EXPECT_EQ(GameData::segments, c.segments);
        EXPECT_FLOAT_EQ(GameData::difficulty, c.difficulty);
        EXPECT_EQ(GameData::star1, c.star1);
        EXPECT_EQ(GameData::star2, c.star2);
        EXPECT_EQ(GameData::star3, c.star3);
        EXPECT_EQ(GameData::isBonusLevel, c.bonusLevel);
        EXPECT_EQ(GameData::isMoveBased, c.switches.moveBased);
    }
}

TEST_F(GameDataResetTest, ClearsThePerLevelValues) {
    GameData::diamondsInLevel = 5;
    GameData::scoreInLevel = 900;
    GameData::ballsInCup = 40;
    GameData::balls = 80;
    GameData::segmentsPassed = 2;
    GameData::slices = 4;
    GameData::area = 12.0f;
    GameData::areaFilled = 3.0f;
    GameData::bonus = 7.0f;
    GameData::revived = GameData::isFever = GameData::isCupActive = true;
    GameData::starsInLevel = 3;
    GameData::_rank(41);
    // The fields above now hold values from a finished level; whatever Reset forgets shows up
    // below.
    StartLevel(4, {});
    EXPECT_EQ(GameData::state, GameState::Start);
    EXPECT_EQ(GameData::rank, 41);
    // One sum stands for seven counters. Each was set to a positive number above, so a forgotten
    // one cannot be hidden by another.
    EXPECT_EQ(GameData::diamondsInLevel + GameData::scoreInLevel + GameData::ballsInCup +
                  GameData::balls + GameData::segmentsPassed + GameData::slices +
                  GameData::starsInLevel,
              0);
    EXPECT_EQ(GameData::area, 0.0f);
    EXPECT_EQ(GameData::areaFilled, 0.0f);
    // The bonus starts again at 3, not at 0 like the counters.
    EXPECT_EQ(GameData::bonus, 3.0f);
    EXPECT_FALSE(GameData::revived || GameData::isFever || GameData::isCupActive);
}

TEST_F(GameDataResetTest, AWinCarriesScoreAndWinRateOver) {
    struct Case {
        GameState previous;
        bool keepsRun;
    };
    // After a win the score and win count stay and the fail count is cleared: 1500, 3, 2 becomes
    // 1500, 3, 0. After any other state listed here it is the reverse: 0, 0, 2. Leaving a level
    // unfinished therefore ends the run just as losing does.
    for (const Case c : {Case{GameState::Win, true}, Case{GameState::Playing, false},
                         Case{GameState::LoseByMoves, false}, Case{GameState::Start, false},
                         Case{GameState::LoseIntersect, false}}) {
        // Must be set before StartLevel, because Reset judges by the old state and then replaces
        // it with Start.
        GameData::state = c.previous;
        GameData::score = 1500;
        GameData::winRate = 3;
        GameData::failRate = 2;
        StartLevel(2, {});
        EXPECT_EQ(GameData::score, c.keepsRun ? 1500 : 0) << static_cast<int>(c.previous);
        EXPECT_EQ(GameData::winRate, c.keepsRun ? 3 : 0) << static_cast<int>(c.previous);
        EXPECT_EQ(GameData::failRate, c.keepsRun ? 0 : 2) << static_cast<int>(c.previous);
    }
}

TEST_F(GameDataResetTest, AdaptiveDifficultyFollowsTheRunOfWins) {
    game::RemoteConfigLoader::ABTestConfig.AdaptableDifficultyEnabled = true;
    bool sawHarder = false, sawFewerMoves = false;
    // The adjustment is random, so one seed may show no change. The limits are checked for each
    // seed, while the two flags ask only that some seed gave a harder level and some seed fewer
    // moves.
    for (int seed = 0; seed < 40; ++seed) {
        platform::Random::InitState(seed);
        GameData::state = GameState::Start;
        StartLevel(1, {});  // a fresh run: winRate 0
        EXPECT_FLOAT_EQ(GameData::difficulty, 0.7f);
        EXPECT_EQ(GameData::moves, 10);

        // The same seed again, so the two runs differ only in the previous state and the win
        // count.
        platform::Random::InitState(seed);
        GameData::state = GameState::Win;
        GameData::winRate = 10;
        StartLevel(1, {});
        EXPECT_GE(GameData::difficulty, 0.7f);
        EXPECT_LE(GameData::difficulty, 0.825f) << "clamped";
        // Losing 9 of 10 moves would leave 1, which is raised to the lower limit of 5.
        EXPECT_GE(GameData::moves, 5) << "at most 9 moves lost, never below 5";
        EXPECT_LE(GameData::moves, 10);
        sawHarder |= GameData::difficulty > 0.7f;
        sawFewerMoves |= GameData::moves < 10;
    }
    EXPECT_TRUE(sawHarder);
    EXPECT_TRUE(sawFewerMoves);
}

TEST_F(GameDataResetTest, MovesAreClampedUnderAdaptiveDifficulty) {
    auto& ab = game::RemoteConfigLoader::ABTestConfig;
    ab.AdaptableDifficultyEnabled = true;
    // With adaptive difficulty on, moves are held between 5 and 50, so a configured 80 becomes 50
    // and a configured 2 becomes 5.
    ab.NumberStartingMoveLevel1 = 80;
    StartLevel(1, {});
    EXPECT_EQ(GameData::moves, 50);
    ab.NumberStartingMoveLevel1 = 2;
    StartLevel(1, {});
    EXPECT_EQ(GameData::moves, 5);
}

TEST_F(GameDataResetTest, SeedsTheSharedGeneratorWithTheLevel) {
    StartLevel(7, {});
    // Captured before the next call overwrites the generator. Equal states mean that Reset seeds
    // with 7 + 1911 = 1918 and draws nothing afterwards, so the first draw in a level depends only
    // on its number.
    const platform::RandomState afterReset = platform::Random::GetState();
    platform::Random::InitState(7 + 1911);
    EXPECT_EQ(afterReset, platform::Random::GetState());
}

}  // namespace
