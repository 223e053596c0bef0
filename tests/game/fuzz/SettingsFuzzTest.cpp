// The settings store's contents, damaged: a store file with flipped, zeroed or cut bytes, rows
// that another program wrote with the wrong kinds and values, and odd saved values under the
// game's keys. Start-up and every getter must go on, reading the saved value or the default,
// and progress must still be savable afterwards.

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/GameData.h"
#include "platform/base/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/Mutator.h"

namespace game {
namespace {

using platform::PlayerPrefs;

constexpr int FILE_ITERATIONS = 800;
constexpr int VALUE_ITERATIONS = 2000;

const std::vector<std::int32_t> SAVED_SKINS = {0, 3};
const std::vector<std::int32_t> SAVED_STATIC_SKINS = {0, 2};
constexpr std::int64_t SAVED_TOTAL = 5000000000LL;

// The guarded values, what the test saves under each and what each reads when unreadable.
struct Guarded {
    const char* key;
    std::int32_t saved;
    std::int32_t fallback;
    std::int32_t (*read)();
};
const Guarded GUARDED[] = {
    {GameData::LEVEL_KEY, 7, GameData::DEFAULT_LEVEL, [] { return GameData::_level(); }},
    {GameData::SCORE_BEST_KEY, 1234, 0, [] { return GameData::scoreBest(); }},
    {GameData::DIAMONDS_KEY, 55, 0, [] { return GameData::diamonds(); }},
    {GameData::KEYS_KEY, 3, 0, [] { return GameData::keys(); }},
    {GameData::RANK_KEY, 42, GameData::DEFAULT_RANK, [] { return GameData::_rank(); }},
};

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scratch folder in memory where the system has one: the store syncs every save, and a few
// thousand synced files on disk would make the test slow for nothing.
std::filesystem::path MakeScratch() {
    std::filesystem::path base = std::filesystem::temp_directory_path();
    if (std::error_code ec; std::filesystem::is_directory("/dev/shm", ec))
        base = "/dev/shm";
    std::string pattern = (base / "drainfall-fuzz-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    return made ? std::filesystem::path(made) : std::filesystem::path();
}

// The skin list saved under `key` when its text is a list, else the default list.
std::vector<std::int32_t> ReadableSkins(const char* key) {
    WrappingClass wrapped;
    std::string error;
    if (WrappingClass::FromJson(PlayerPrefs::GetString(key, GameData::DEFAULT_SKINS_TEXT), wrapped,
                                error)) {
        return wrapped.ToWrap;
    }
    return {0};
}

class FuzzSettings : public ::testing::Test {
  protected:
    FuzzSettings() : dir_(MakeScratch()) { platform::Log::SetStderrEnabled(false); }
    ~FuzzSettings() override {
        PlayerPrefs::ResetForTests();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        platform::Log::SetStderrEnabled(true);
    }

    std::filesystem::path File() const { return dir_ / "settings.db"; }

    static void SaveProgress() {
        GameData::_level(7);
        GameData::scoreBest(1234);
        GameData::diamonds(55);
        GameData::keys(3);
        GameData::_rank(42);
        GameData::totalScore(SAVED_TOTAL);
        GameData::vibration(true);
        for (std::int32_t skin : SAVED_SKINS)
            if (skin != 0)
                GameData::UnlockSkin(skin);
        for (std::int32_t skin : SAVED_STATIC_SKINS)
            if (skin != 0)
                GameData::UnlockSkinStatic(skin);
    }

    // A store file holding the progress above, as bytes, and no store open.
    std::string SavedStoreFile() {
        PlayerPrefs::ResetForTests(File());
        GameData::ResetForTests();
        GameData::Init();
        SaveProgress();
        PlayerPrefs::ResetForTests();
        std::string bytes = ReadBytes(File());
        ClearFolder();
        return bytes;
    }

    void ClearFolder() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(dir_, ec))
            std::filesystem::remove(entry.path(), ec);
    }

    // Start-up on whatever the store holds: every getter reads a value it may read, and a new
    // level reached is saved and read back.
    static void StartUpAndPlay() {
        GameData::ResetForTests();
        GameData::Init();
        EXPECT_EQ(GameData::skins, ReadableSkins(GameData::SKINS_KEY));
        EXPECT_EQ(GameData::skinsStatic, ReadableSkins(GameData::SKINS_STATIC_KEY));
        EXPECT_EQ(GameData::vibration(), PlayerPrefs::GetInt(GameData::VIBRATION_KEY, 0) == 1);
        for (const Guarded& g : GUARDED) {
            const std::int32_t value = g.read();
            if (value == g.fallback)
                continue;
            const std::int32_t stored = PlayerPrefs::GetInt(g.key, g.fallback);
            // The level is brought into 1 to 1,000,000; every other value reads as stored.
            const bool isLevel = std::string(g.key) == GameData::LEVEL_KEY;
            EXPECT_EQ(value, isLevel ? std::clamp(stored, 1, 1000000) : stored) << g.key;
            EXPECT_EQ(PlayerPrefs::GetInt(std::string(g.key) + GameData::CHECK_SUFFIX, 0),
                      GameData::CheckOf(stored))
                << g.key << " is read without its check";
        }
        ExpectTotalScoreReadable();
        GameData::Reset();
        GameData::_level(GameData::level == 12 ? 13 : 12);
        EXPECT_EQ(GameData::_level(), GameData::level);
        GameData::UnlockSkin(5);
        EXPECT_EQ(ReadableSkins(GameData::SKINS_KEY), GameData::skins);
    }

    // totalScore reads 0 unless its text is a whole number whose check matches.
    static void ExpectTotalScoreReadable() {
        const std::int64_t total = GameData::totalScore();
        const std::string text = PlayerPrefs::GetString(GameData::TOTAL_SCORE_KEY, "0");
        const std::int32_t check =
            PlayerPrefs::GetInt(std::string(GameData::TOTAL_SCORE_KEY) + GameData::CHECK_SUFFIX, 0);
        if (total == 0)
            return;
        EXPECT_EQ(check, GameData::CheckOf(total)) << "totalScore is read without its check";
        std::istringstream in(text);
        std::int64_t parsed = 0;
        EXPECT_TRUE((in >> parsed) && in.peek() == EOF && parsed == total)
            << "totalScore " << total << " read from \"" << text << "\"";
    }

    std::filesystem::path dir_;
};

TEST_F(FuzzSettings, DamagedStoreFile) {
    ASSERT_FALSE(dir_.empty());
    const std::string saved = SavedStoreFile();
    ASSERT_GE(saved.size(), 1024u);
    fuzz::Mutator mutator(0x5E771265ull);
    int opened = 0;
    for (int i = 0; i < FILE_ITERATIONS && !HasFailure(); ++i) {
        SCOPED_TRACE(::testing::Message() << "case " << i);
        std::string bytes = mutator.MutateBinary(saved);
        // Most of what a reader checks first lives in the first page.
        if (mutator.OneIn(2) && !bytes.empty())
            bytes[mutator.Below(std::min<std::size_t>(bytes.size(), 100))] ^=
                static_cast<char>(1u << mutator.Below(8));
        std::ofstream(File(), std::ios::binary | std::ios::trunc) << bytes;
        const platform::StoreOpenResult result = PlayerPrefs::Open(File());
        opened += result.status == platform::StoreOpenStatus::Opened ? 1 : 0;
        StartUpAndPlay();
        PlayerPrefs::ResetForTests();
        ClearFolder();
    }
    // Both ways through the store's probe are taken, or the fuzzing says little.
    EXPECT_GT(opened, FILE_ITERATIONS / 20);
    EXPECT_LT(opened, FILE_ITERATIONS - FILE_ITERATIONS / 20);
}

// One flipped bit anywhere in a real store, the damage a failing disk or a careless copy does.
// A saved value either reads back as saved or a warning says that something was lost; a level
// saved afterwards either reads back from the file or its failure is reported.
TEST_F(FuzzSettings, OneFlippedBitIsReadBackOrReported) {
    ASSERT_FALSE(dir_.empty());
    const std::string saved = SavedStoreFile();
    std::vector<std::string> warnings;
    const platform::Log::Handle listener =
        platform::Log::AddListener([&warnings](const platform::LogEntry& entry) {
            if (entry.level == platform::LogLevel::Warning)
                warnings.push_back(entry.message);
        });
    fuzz::Mutator mutator(0xF11BB17Eull);
    // Every byte of the file header, then bytes anywhere.
    const std::size_t cases = 100 + FILE_ITERATIONS;
    int reported = 0;
    for (std::size_t i = 0; i < cases && !HasFailure(); ++i) {
        const std::size_t at = i < 100 ? i : mutator.Below(saved.size());
        const unsigned bit = static_cast<unsigned>(mutator.Below(8));
        SCOPED_TRACE(::testing::Message() << "byte " << at << " bit " << bit);
        std::string bytes = saved;
        bytes[at] = static_cast<char>(bytes[at] ^ (1u << bit));
        std::ofstream(File(), std::ios::binary | std::ios::trunc) << bytes;
        warnings.clear();

        PlayerPrefs::Open(File());
        GameData::ResetForTests();
        GameData::Init();
        auto lost = [&](bool readsBack) { return readsBack || !warnings.empty(); };
        for (const Guarded& g : GUARDED)
            EXPECT_TRUE(lost(g.read() == g.saved)) << g.key << " changed silently";
        EXPECT_TRUE(lost(GameData::totalScore() == SAVED_TOTAL)) << "totalScore changed silently";
        EXPECT_TRUE(lost(GameData::skins == SAVED_SKINS)) << "skins changed silently";
        EXPECT_TRUE(lost(GameData::skinsStatic == SAVED_STATIC_SKINS))
            << "static skins changed silently";
        reported += warnings.empty() ? 0 : 1;

        GameData::_level(12);
        PlayerPrefs::Open(File());
        GameData::ResetForTests();
        EXPECT_TRUE(lost(GameData::_level() == 12)) << "a new level did not stick";
        PlayerPrefs::ResetForTests();
        ClearFolder();
    }
    platform::Log::RemoveListener(listener);
    // Some flips must land where they matter, or the case says little.
    EXPECT_GT(reported, 10);
}

// Rows another program wrote: any kind number with a value of any storage class, under the
// game's keys and their check companions.
TEST_F(FuzzSettings, RowsOfOddKindsAndValues) {
    ASSERT_FALSE(dir_.empty());
    const std::string saved = SavedStoreFile();
    std::vector<std::string> keys;
    for (const Guarded& g : GUARDED) {
        keys.push_back(g.key);
        keys.push_back(std::string(g.key) + GameData::CHECK_SUFFIX);
    }
    keys.insert(
        keys.end(),
        {GameData::TOTAL_SCORE_KEY, std::string(GameData::TOTAL_SCORE_KEY) + GameData::CHECK_SUFFIX,
         GameData::SKINS_KEY, GameData::SKINS_STATIC_KEY, GameData::VIBRATION_KEY});
    fuzz::Mutator mutator(0x0DD5011Dull);
    for (int i = 0; i < FILE_ITERATIONS / 2 && !HasFailure(); ++i) {
        SCOPED_TRACE(::testing::Message() << "case " << i);
        std::ofstream(File(), std::ios::binary | std::ios::trunc) << saved;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        sqlite3_stmt* put = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(
                      db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1,
                      &put, nullptr),
                  SQLITE_OK);
        for (std::size_t n = 1 + mutator.Below(4); n > 0; --n) {
            const std::string& key = keys[mutator.Below(keys.size())];
            const int kinds[] = {1, 2, 3, 0, -1, 4, 99};
            sqlite3_bind_text(put, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(put, 2, kinds[mutator.OneIn(2) ? mutator.Below(3) : mutator.Below(7)]);
            const std::int64_t wholes[] = {7, -7, 0, 1, INT32_MAX, INT64_MIN, 5000000000LL};
            const char* texts[] = {
                "7",   "nan", "1e39", "", "{\"ToWrap\":[1,2]}", "5000000000", "{\"ToWrap\":[1e99]}",
                " 12", "0x10"};
            switch (mutator.Below(5)) {
                case 0:
                    sqlite3_bind_int64(put, 3, wholes[mutator.Below(std::size(wholes))]);
                    break;
                case 1:
                    sqlite3_bind_double(put, 3, mutator.OneIn(2) ? 1e300 : -2.5);
                    break;
                case 2:
                    sqlite3_bind_text(put, 3, texts[mutator.Below(std::size(texts))], -1,
                                      SQLITE_STATIC);
                    break;
                case 3:
                    sqlite3_bind_blob(put, 3, "\0\1\2", 3, SQLITE_STATIC);
                    break;
                default:
                    sqlite3_bind_null(put, 3);
                    break;
            }
            EXPECT_EQ(sqlite3_step(put), SQLITE_DONE) << sqlite3_errmsg(db);
            sqlite3_reset(put);
        }
        sqlite3_finalize(put);
        sqlite3_close(db);

        ASSERT_EQ(PlayerPrefs::Open(File()).status, platform::StoreOpenStatus::Opened);
        for (const std::string& key : keys) {
            // A row answers to its own kind only.
            const bool isInt = PlayerPrefs::GetInt(key, -99) != -99;
            const bool isFloat = PlayerPrefs::GetFloat(key, -99.0f) != -99.0f;
            const bool isText = PlayerPrefs::GetString(key, "\x01") != "\x01";
            EXPECT_LE(int(isInt) + int(isFloat) + int(isText), 1) << key;
        }
        StartUpAndPlay();
        PlayerPrefs::ResetForTests();
        ClearFolder();
    }
}

// Odd values saved through the store itself: texts that are nearly numbers, lists that are
// nearly lists, values of the wrong type, checks that do or do not match.
TEST_F(FuzzSettings, OddSavedValues) {
    std::vector<std::string> tokens = fuzz::CommonTokens();
    tokens.insert(tokens.end(), {"ToWrap", "[0]", "[]", "{}", "[1,2,3]", "-", "00"});
    fuzz::Mutator mutator(0x0DDF00Dull, tokens, 256);
    fuzz::CaseStream totals(mutator, {"5000000000", "0", "-7", "12", "9223372036854775807"});
    fuzz::CaseStream skins(mutator,
                           {"{\"ToWrap\":[0,3]}", GameData::DEFAULT_SKINS_TEXT, "{\"ToWrap\":[]}"});
    for (int i = 0; i < VALUE_ITERATIONS && !HasFailure(); ++i) {
        SCOPED_TRACE(::testing::Message() << "case " << i);
        PlayerPrefs::ResetForTests();
        const std::string total = totals.Next();
        PlayerPrefs::SetString(GameData::TOTAL_SCORE_KEY, total);
        const std::string totalCheck =
            std::string(GameData::TOTAL_SCORE_KEY) + GameData::CHECK_SUFFIX;
        std::int64_t asNumber = 0;
        std::istringstream(total) >> asNumber;
        switch (mutator.Below(4)) {
            case 0:
                PlayerPrefs::SetInt(totalCheck, GameData::CheckOf(asNumber));
                break;
            case 1:
                PlayerPrefs::SetString(totalCheck, std::to_string(GameData::CheckOf(asNumber)));
                break;
            case 2:
                PlayerPrefs::SetInt(totalCheck, static_cast<std::int32_t>(mutator.Next()));
                break;
            default:
                break;
        }
        for (const char* key : {GameData::SKINS_KEY, GameData::SKINS_STATIC_KEY}) {
            if (mutator.OneIn(2)) {
                PlayerPrefs::SetString(key, skins.Next());
                if (ReadableSkins(key) != std::vector<std::int32_t>{0})
                    skins.Keep();
            } else if (mutator.OneIn(2)) {
                PlayerPrefs::SetInt(key, 3);
            }
        }
        for (const Guarded& g : GUARDED) {
            const std::string check = std::string(g.key) + GameData::CHECK_SUFFIX;
            const std::int32_t odd[] = {static_cast<std::int32_t>(mutator.Next()),
                                        INT32_MAX,
                                        INT32_MIN,
                                        -1,
                                        0,
                                        1,
                                        g.fallback};
            const std::int32_t value =
                mutator.OneIn(3) ? odd[mutator.Below(std::size(odd))] : g.saved;
            switch (mutator.Below(5)) {
                case 0:
                    PlayerPrefs::SetFloat(g.key, static_cast<float>(value));
                    break;
                case 1:
                    PlayerPrefs::SetString(g.key, std::to_string(value));
                    break;
                default:
                    PlayerPrefs::SetInt(g.key, value);
                    break;
            }
            if (mutator.OneIn(3))
                PlayerPrefs::SetInt(check, GameData::CheckOf(value));
            else if (mutator.OneIn(2))
                PlayerPrefs::SetFloat(check, static_cast<float>(GameData::CheckOf(value)));
        }
        PlayerPrefs::SetInt(GameData::VIBRATION_KEY,
                            static_cast<std::int32_t>(mutator.Below(4)) - 1);
        if (mutator.OneIn(2))
            PlayerPrefs::Save();
        StartUpAndPlay();
    }
}

// Found while fuzzing: a saved level at the end of the int range, with its check, overflowed
// the level's random seed at the start of the game scene, and winning it overflowed the level.
// Levels stay within 1 to 1,000,000 however they were saved.
TEST_F(FuzzSettings, LevelsOutOfRangeAreBroughtIntoIt) {
    const std::pair<std::int32_t, std::int32_t> cases[] = {{INT32_MAX, 1000000},
                                                           {INT32_MAX - 1911, 1000000},
                                                           {1000001, 1000000},
                                                           {INT32_MIN, 1},
                                                           {0, 1},
                                                           {-5, 1},
                                                           {999999, 999999}};
    for (const auto& [saved, played] : cases) {
        PlayerPrefs::ResetForTests();
        // As a hand-edited store holds it: the value with its check.
        PlayerPrefs::SetInt(GameData::LEVEL_KEY, saved);
        PlayerPrefs::SetInt(std::string(GameData::LEVEL_KEY) + GameData::CHECK_SUFFIX,
                            GameData::CheckOf(saved));
        GameData::Reset();
        EXPECT_EQ(GameData::level, played) << saved;
        // A win moves on by one, and never past the last level.
        GameData::_level(GameData::_level() + 1);
        EXPECT_EQ(GameData::_level(), std::min(played + 1, 1000000)) << saved;
    }
}

}  // namespace
}  // namespace game
