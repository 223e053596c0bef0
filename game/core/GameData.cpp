/*
 * Keeps the player's saved progress in PlayerPrefs and prepares the state of a level. Saved
 * numbers go through a guarded pair of functions that store a hash beside each value and fall back
 * to the default when the two disagree. Init loads the skin lists and the vibration setting, and
 * the unlock methods then extend and save those lists. Reset builds the starting values of the
 * next level from the saved level, the result of the previous one and the A/B switches.
 */
#include "game/core/GameData.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "game/core/RemoteConfigLoader.h"
#include "platform/base/Log.h"
#include "platform/base/Mathf.h"
#include "platform/base/Random.h"
#include "platform/services/Haptics.h"
#include "platform/storage/Json.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/StableHash.h"

namespace game {
namespace {

using platform::PlayerPrefs;

// Readers and writers both get the check's key from here. A different suffix would leave the
// checks already saved unfound.
std::string CheckKey(const char* key) {
    return std::string(key) + GameData::CHECK_SUFFIX;
}

// The whole text as one decimal integer (an optional minus sign, then digits), or nothing.
bool ParseDecimal(std::string_view text, std::int64_t& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars stops at the first character it cannot use, so "12x" parses 12 but fails the end
    // test below. Empty text and values beyond 64 bits fail as well. After a false result, out may
    // already have been changed and must not be used.
    auto [end, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && end == last && first != last;
}

// Keys whose saved value was found not to match its check, so that each is reported once.
std::set<std::string>& ReportedKeys() {
    static std::set<std::string> keys;
    return keys;
}

// A saved value and its check disagree: the file was damaged or edited by hand.
void ReportMismatch(const char* key, std::int64_t used) {
    // insert reports true only for a key not yet in the set, which limits the warning to one per
    // key however often the value is read.
    if (ReportedKeys().insert(key).second) {
        platform::Log::WarningF(
            "GameData: the saved \"{}\" does not match its check (the settings file was "
            "damaged or edited); using {}",
            key, used);
    }
}

}  // namespace

// ---- WrappingClass ---------------------------------------------------------------------------

bool WrappingClass::FromJson(std::string_view text, WrappingClass& out, std::string& error) {
    auto parsed = platform::ParseJsonText(text, "WrappingClass");
    if (!parsed) {
        error = parsed.error;
        return false;
    }
    // Parsed into a local list first, so out keeps its old content when reading fails.
    std::vector<std::int32_t> list;
    platform::JsonReader reader(parsed.value, "WrappingClass");
    reader.Field("ToWrap", list);
    if (!reader.Ok()) {
        error = reader.Problems().front();
        return false;
    }
    out.ToWrap = std::move(list);
    return true;
}

std::string WrappingClass::ToJson() const {
    return platform::JsonWriter().Field("ToWrap", ToWrap).Text();
}

// ---- guarded values --------------------------------------------------------------------------

std::int32_t GameData::CheckOf(std::int64_t value) {
    // Hashes the decimal text, so a 32-bit and a 64-bit value of the same number share one check.
    // Checks are saved, so changing the text form or the hash would make existing saves fail to
    // match.
    return platform::StableHash32Signed(std::to_string(value));
}

// Returns the saved value when its check agrees, otherwise the default. If 50 diamonds were saved
// and the value is later changed to 999 alone, the check still belongs to 50, so the read warns
// and gives 0. A key never saved comes back as the default with no check key present, and stays
// quiet.
std::int32_t GameData::GuardedRead(const char* key, std::int32_t defaultValue) {
    const std::int32_t value = PlayerPrefs::GetInt(key, defaultValue);
    const std::string checkKey = CheckKey(key);
    const std::int32_t check = PlayerPrefs::GetInt(checkKey, 0);
    if (value == defaultValue) {
        // The default is taken as it is; a check saved for another value says one was lost.
        if (check != CheckOf(defaultValue) && PlayerPrefs::HasKey(checkKey))
            ReportMismatch(key, defaultValue);
        return defaultValue;
    }
    if (check == CheckOf(value))
        return value;
    ReportMismatch(key, defaultValue);
    return defaultValue;
}

// Sets the value and its check before the one Save, so that what is saved is a matching pair.
void GameData::GuardedWrite(const char* key, std::int32_t value) {
    PlayerPrefs::SetInt(key, value);
    PlayerPrefs::SetInt(CheckKey(key), CheckOf(value));
    PlayerPrefs::Save();
}

std::int32_t GameData::_level() {
    // The clamp also covers a value that passes its check but lies outside the allowed levels.
    return std::clamp(GuardedRead(LEVEL_KEY, DEFAULT_LEVEL), DEFAULT_LEVEL, MAX_LEVEL);
}
void GameData::_level(std::int32_t value) {
    // Clamped before both uses, so the live field and the saved value agree.
    value = std::clamp(value, DEFAULT_LEVEL, MAX_LEVEL);
    level = value;
    GuardedWrite(LEVEL_KEY, value);
}
std::int32_t GameData::scoreBest() {
    return GuardedRead(SCORE_BEST_KEY, 0);
}
void GameData::scoreBest(std::int32_t value) {
    GuardedWrite(SCORE_BEST_KEY, value);
}
std::int32_t GameData::diamonds() {
    return GuardedRead(DIAMONDS_KEY, 0);
}
void GameData::diamonds(std::int32_t value) {
    GuardedWrite(DIAMONDS_KEY, value);
}
std::int32_t GameData::keys() {
    return GuardedRead(KEYS_KEY, 0);
}
void GameData::keys(std::int32_t value) {
    GuardedWrite(KEYS_KEY, value);
}
std::int32_t GameData::_rank() {
    return GuardedRead(RANK_KEY, DEFAULT_RANK);
}
void GameData::_rank(std::int32_t value) {
    // Changes the saved rank alone; the live rank field picks it up at the next Reset.
    GuardedWrite(RANK_KEY, value);
}

std::int64_t GameData::totalScore() {
    // Held as text because the total is 64-bit, while the other guarded values are stored as
    // 32-bit integers. An absent key reads as "0" and parses normally.
    const std::string text = PlayerPrefs::GetString(TOTAL_SCORE_KEY, "0");
    std::int64_t value = 0;
    if (!ParseDecimal(text, value)) {
        platform::Log::WarningF("GameData: saved \"{}\" is not a whole number (\"{}\"); using 0",
                                TOTAL_SCORE_KEY, platform::Log::Excerpt(text));
        return 0;
    }
    const std::string checkKey = CheckKey(TOTAL_SCORE_KEY);
    const std::int32_t check = PlayerPrefs::GetInt(checkKey, 0);
    // The same rule as GuardedRead with a default of 0: zero is accepted as it is, and a check
    // left from another value is reported.
    if (value == 0) {
        if (check != CheckOf(0) && PlayerPrefs::HasKey(checkKey))
            ReportMismatch(TOTAL_SCORE_KEY, 0);
        return 0;
    }
    if (check == CheckOf(value))
        return value;
    ReportMismatch(TOTAL_SCORE_KEY, 0);
    return 0;
}

void GameData::totalScore(std::int64_t value) {
    PlayerPrefs::SetString(TOTAL_SCORE_KEY, std::to_string(value));
    PlayerPrefs::SetInt(CheckKey(TOTAL_SCORE_KEY), CheckOf(value));
    PlayerPrefs::Save();
}

void GameData::vibration(bool value) {
    platform::Haptics::SetEnabled(value);
    _vibration = value;
    PlayerPrefs::SetInt(VIBRATION_KEY, value ? 1 : 0);
    PlayerPrefs::Save();
}

// ---- skins -----------------------------------------------------------------------------------

std::vector<std::int32_t> GameData::LoadSkinList(const char* key) {
    const std::string text = PlayerPrefs::GetString(key, DEFAULT_SKINS_TEXT);
    WrappingClass wrapped;
    std::string error;
    // Unreadable text gives a list holding just skin 0. The stored text is not rewritten here; it
    // stays until the next unlock saves over it.
    if (WrappingClass::FromJson(text, wrapped, error))
        return wrapped.ToWrap;
    platform::Log::WarningF("GameData: saved \"{}\" is not a skin list ({}); using the default",
                            key, error);
    return {0};
}

void GameData::SaveSkinList(const char* key, const std::vector<std::int32_t>& list) {
    PlayerPrefs::SetString(key, WrappingClass{list}.ToJson());
    PlayerPrefs::Save();
}

// Saves the whole list, not just the new entry, so Init must have loaded it first; otherwise the
// skins saved earlier would be overwritten.
void GameData::UnlockSkin(std::int32_t toSet) {
    skins.push_back(toSet);
    SaveSkinList(SKINS_KEY, skins);
}

void GameData::UnlockSkinStatic(std::int32_t toSet) {
    skinsStatic.push_back(toSet);
    SaveSkinList(SKINS_STATIC_KEY, skinsStatic);
}

// ---- start-up and level start ----------------------------------------------------------------

void GameData::Init() {
    skins = LoadSkinList(SKINS_KEY);
    skinsStatic = LoadSkinList(SKINS_STATIC_KEY);
    _vibration = PlayerPrefs::GetInt(VIBRATION_KEY, 0) == 1;
    platform::Haptics::SetEnabled(_vibration);
}

void GameData::Reset() {
    const ABTestConfig& ab = RemoteConfigLoader::ABTestConfig;

    // A run of wins keeps its score and win count; anything else starts a new run.
    if (state == GameState::Win) {
        failRate = 0;
    } else {
        score = 0;
        winRate = 0;
    }
    // Set after the branch above, which still needs the previous level's outcome.
    state = GameState::Start;
    level = _level();
    rank = _rank();

    diamondsInLevel = 0;
    diamondsPickedUp = 0;
    area = 0.0f;
    scoreInLevel = 0;
    ballsInCup = 0;
    bonus = 3.0f;
    balls = 0;
    segments = 1;
    segmentsPassed = 0;
    difficulty = 0.8f;
    revived = false;

    isMoveBased = ab.MoveBasedGameplayEnabled;
    // Uses the level just read from the save; with the switch on, levels 5, 10, 15 and so on are
    // bonus levels.
    isBonusLevel = ab.BonusLevelEnabled && level % 5 == 0;

    slices = 0;
    areaFilled = 0.0f;
    isFever = false;
    isCupActive = false;
    starsInLevel = 0;

    int sequencedSegments = 1;
    if (level == 1) {
        moves = ab.NumberStartingMoveLevel1;
        star1 = 1000;
        star2 = 2500;
        star3 = 5000;
    } else if (level <= 5) {
        moves = ab.NumberStartingMoveFirst5Levels;
        star1 = 2000;
        star2 = 5000;
        star3 = 10000;
        sequencedSegments = 2;
    } else {
        moves = ab.NumberStartingMoveAfter5Levels;
        star1 = 2500;
        star2 = 7500;
        star3 = 15000;
        sequencedSegments = 3;
    }
    // Without this switch segments stays at the 1 set above, whatever the level.
    if (ab.SequencedLevelEnabled)
        segments = sequencedSegments;

    // These switches are applied in order and a later one overwrites the difficulty of an earlier
    // one. With the built-in defaults the first two are on, so 0.8 becomes 0.725 and then 0.7.
    if (ab.MoveBasedGameplayEnabled)
        difficulty = 0.725f;
    if (ab.BetterEndLevelSlicesEnabled)
        difficulty = 0.7f;
    if (ab.SequencedLevelEnabled) {
        difficulty = 0.65f;
        // Level 7 with the default 8 moves has 3 segments: moves become 24 and the star scores
        // 2500, 7500 and 15000 become 15000, 180000 and 720000. Level 1 has one segment, so its
        // values do not change.
        moves *= segments;
        if (segments >= 2) {
            star1 = star1 * segments * 2;
            star2 = star2 * segments * 8;
            star3 = star3 * segments * 16;
        }
    }
    // Wins make the level harder: with winRate 5 the gain is at most 0.1, taking 0.7 to no more
    // than 0.8, and 8 moves can drop to the floor of 5. Both draws come before the generator is
    // seeded for the level, so they do not shift the seeded sequence, and the same level can start
    // with different values.
    if (ab.AdaptableDifficultyEnabled) {
        const float gain = platform::Random::Range(0.0f, static_cast<float>(winRate) * 0.02f);
        difficulty = platform::Mathf::Clamp(difficulty + gain, 0.5f, 0.825f);
        moves = platform::Mathf::Clamp(moves - platform::Random::Range(0, winRate), 5, 50);
    }

    // A saved level near the end of the int range (its check can be forged) wraps the seed
    // instead of overflowing.
    platform::Random::InitState(
        static_cast<int>(static_cast<std::uint32_t>(level) + LEVEL_SEED_OFFSET));
}

// Clears the fields in memory and leaves PlayerPrefs alone. The zeros are not playable values;
// Reset has to run before a level uses them.
void GameData::ResetForTests() {
    level = 0;
    rank = 0;
    _vibration = false;
    state = GameState::Start;
    diamondsInLevel = diamondsPickedUp = scoreInLevel = starsInLevel = score = ballsInCup = 0;
    winRate = failRate = moves = addxBalls = slices = 0;
    segments = segmentsPassed = balls = 0;
    area = bonus = difficulty = areaFilled = 0.0f;
    star1 = star2 = star3 = 0;
    isFever = isBonusLevel = isMoveBased = isCupActive = revived = isNewBest = false;
    lowQuality = false;
    skins.clear();
    skinsStatic.clear();
    // Forgets which keys were reported, so the next mismatch warns again.
    ReportedKeys().clear();
    totalFishToGetOut = remainingFishToGetOut = 0;
}

}  // namespace game
