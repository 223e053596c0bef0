#pragma once
// The game's settings: one shared SettingsStore behind static calls, so game code reads like
// `PlayerPrefs::GetInt("level", 1)`. The store opens itself on first use (the file
// "settings.db" in Application::DataDir()) unless Open() chose another file first.
//
// Writes are buffered until Save(), exactly as in SettingsStore. Main thread only.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/SettingsStore.h"

namespace platform {

class PlayerPrefs final {
  public:
    PlayerPrefs() = delete;

    /// Opens the default file, Application::DataDir() / "settings.db".
    static StoreOpenResult Open();
    /// Opens `file` instead (e.g. from --data-dir). Unsaved writes to the previous file are lost.
    static StoreOpenResult Open(const std::filesystem::path& file);
    /// The file the default Open() uses.
    static std::filesystem::path DefaultFile();

    /// See SettingsStore: a missing key, a value of another type or an unreadable row reads as
    /// the default.
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);

    /// Buffered until Save().
    static void SetInt(std::string_view key, std::int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    /// Commits every buffered write in one durable transaction; false (and a warning in the
    /// log) when it could not, in which case the writes stay buffered.
    static bool Save();

    /// The shared store, opened on first use.
    static SettingsStore& Store();

    /// Drops the shared store's state: with no file an empty in-memory store, with a file a
    /// store on that file. Tests call this so no test touches the player's real settings.
    static void ResetForTests(const std::optional<std::filesystem::path>& file = std::nullopt);
};

}  // namespace platform
