#pragma once
// The one process-wide record of the game: the values of the level in play and the player's
// saved progress. Static only; main thread only.
//
// Saved progress lives in the settings store. Each numeric progress value is stored with a
// check value under the same key plus "-check": the FNV-1a 32-bit hash (StableHash32Signed) of
// the value's decimal text, with a leading minus sign for a negative value ("-7"), the same on
// every platform and run. A value whose check does not match reads as its default; a value
// equal to its default is taken without looking at the check. Every write is saved at once.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/GameState.h"

namespace game {

/// The record that carries a list of ints through JSON text: {"ToWrap":[0,3]}.
struct WrappingClass {
    std::vector<std::int32_t> ToWrap;

    /// The list in `text`, or nothing when `text` is not an object whose "ToWrap" member is an
    /// array of 32-bit integers (`error` then says why).
    static bool FromJson(std::string_view text, WrappingClass& out, std::string& error);
    /// Compact JSON text, e.g. {"ToWrap":[0]}.
    std::string ToJson() const;
};

class GameData final {
  public:
    GameData() = delete;

    // Saved keys, defaults and the text of an empty skin list.
    static constexpr const char* LEVEL_KEY = "level";
    static constexpr const char* SCORE_BEST_KEY = "scoreBest";
    static constexpr const char* DIAMONDS_KEY = "diamonds";
    static constexpr const char* TOTAL_SCORE_KEY = "totalScore";
    static constexpr const char* KEYS_KEY = "keys";
    static constexpr const char* RANK_KEY = "rank";
    static constexpr const char* VIBRATION_KEY = "vibration";
    static constexpr const char* SKINS_KEY = "skinsUnlocked";
    static constexpr const char* SKINS_STATIC_KEY = "skinsStaticUnlocked";
    static constexpr const char* CHECK_SUFFIX = "-check";
    static constexpr const char* DEFAULT_SKINS_TEXT = "{\"ToWrap\":[0]}";
    static constexpr std::int32_t DEFAULT_LEVEL = 1;
    /// The last level: levels are kept in [1, MAX_LEVEL] wherever they are read or written, so
    /// a hand-edited store cannot take them where the arithmetic on them would overflow; a win
    /// at the last level plays it again.
    static constexpr std::int32_t MAX_LEVEL = 1000000;
    static constexpr std::int32_t DEFAULT_RANK = 99999;
    /// Added to the level number to seed the shared random generator before a level is built.
    static constexpr int LEVEL_SEED_OFFSET = 1911;

    // ---- per-level values and process-wide fields, in declaration order ----
    static inline std::int32_t level = 0;
    static inline std::int32_t rank = 0;
    static inline bool _vibration = false;
    static inline GameState state = GameState::Start;
    static inline std::int32_t diamondsInLevel = 0;
    /// Diamonds picked up in the pool during this level, kept apart from diamondsInLevel (which
    /// each cut rewrites) and paid with it.
    static inline std::int32_t diamondsPickedUp = 0;
    /// What the win banks without a video: the level's share and the diamonds picked up.
    static std::int32_t DiamondsEarnedInLevel() { return diamondsInLevel + diamondsPickedUp; }
    static inline std::int32_t scoreInLevel = 0;
    static inline std::int32_t starsInLevel = 0;
    /// Running score of a run of wins; cleared by Reset after any other outcome.
    static inline std::int32_t score = 0;
    static inline std::int32_t ballsInCup = 0;
    /// Consecutive wins; cleared by Reset when the previous level was not won.
    static inline std::int32_t winRate = 0;
    /// Losses since the last win; cleared by Reset when the previous level was won.
    static inline std::int32_t failRate = 0;
    static inline std::int32_t moves = 0;
    static inline std::int32_t addxBalls = 0;
    static inline std::int32_t slices = 0;
    static inline std::int32_t segments = 0;
    static inline std::int32_t segmentsPassed = 0;
    static inline std::int32_t balls = 0;
    static inline float area = 0.0f;
    static inline float bonus = 0.0f;
    /// Fraction of the pool's area that must be cut away to pass it.
    static inline float difficulty = 0.0f;
    static inline float areaFilled = 0.0f;
    static inline std::int32_t star1 = 0;
    static inline std::int32_t star2 = 0;
    static inline std::int32_t star3 = 0;
    static inline bool isFever = false;
    static inline bool isBonusLevel = false;
    static inline bool isMoveBased = false;
    static inline bool isCupActive = false;
    static inline bool revived = false;
    static inline bool isNewBest = false;
    /// Set once the lowest quality level has been seen; never cleared in a process.
    static inline bool lowQuality = false;
    static inline std::vector<std::int32_t> skins;
    static inline std::vector<std::int32_t> skinsStatic;
    static inline std::int32_t totalFishToGetOut = 0;
    static inline std::int32_t remainingFishToGetOut = 0;

    // ---- saved values: every read is a guarded read, every write a guarded write ----
    /// The saved level reached (default 1), within [1, MAX_LEVEL]. Writing it (also brought
    /// into that range) also sets `level`.
    static std::int32_t _level();
    static void _level(std::int32_t value);
    static std::int32_t scoreBest();
    static void scoreBest(std::int32_t value);
    static std::int32_t diamonds();
    static void diamonds(std::int32_t value);
    /// 64-bit, stored as decimal text. A text that is not a decimal integer reads as 0 (with
    /// one warning line per read).
    static std::int64_t totalScore();
    static void totalScore(std::int64_t value);
    static std::int32_t keys();
    static void keys(std::int32_t value);
    /// The saved leaderboard place (default 99999).
    static std::int32_t _rank();
    static void _rank(std::int32_t value);

    /// The vibration preference. Writing switches haptics on or off and saves at once.
    static bool vibration() { return _vibration; }
    static void vibration(bool value);

    /// The check stored beside a saved value: the stable hash of its decimal text.
    static std::int32_t CheckOf(std::int64_t value);

    /// Once before the first scene: loads both skin lists and the vibration preference. A skin
    /// list whose text is not a valid list reads as the default list (one warning line).
    static void Init();
    /// At the start of every game scene, before the level is built: sets every per-level value
    /// from the saved level and the A/B switches, then seeds the shared random generator with
    /// level + 1911.
    static void Reset();

    /// Appends the skin (also when already present) and saves the whole list.
    static void UnlockSkin(std::int32_t toSet);
    static void UnlockSkinStatic(std::int32_t toSet);

    /// Every field back to its zero value, as at process start. Tests only.
    static void ResetForTests();

  private:
    static std::int32_t GuardedRead(const char* key, std::int32_t defaultValue);
    static void GuardedWrite(const char* key, std::int32_t value);
    static std::vector<std::int32_t> LoadSkinList(const char* key);
    static void SaveSkinList(const char* key, const std::vector<std::int32_t>& list);
};

}  // namespace game
