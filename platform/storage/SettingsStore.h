#pragma once
// The settings store: durable typed key-value pairs (32-bit integers, floats, texts) in one
// SQLite file. Writes wait in memory, where reads already see them, until Save() commits them
// all in one transaction; a crash or a kill at any moment leaves every completed Save() intact.
// A damaged file is moved aside, never deleted, and the store starts empty. When no file can be
// written at all the store keeps working in memory for the rest of the run.
//
// Main thread only. Several stores (in this process or others) may share one file: each sees
// what the others have saved, never what they have only buffered.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

/// How Open() ended.
enum class StoreOpenStatus {
    Opened,           ///< An existing store file was opened with its saved values.
    Created,          ///< No usable store existed; a new empty file was created.
    ReplacedDamaged,  ///< The file was damaged, moved to `damagedCopy`; a new empty file is used.
    MemoryOnly,       ///< No file can be written; values live in memory until the process ends.
};

/// What Open() did, for logs and tests. No reference to the store is kept.
struct StoreOpenResult {
    StoreOpenStatus status = StoreOpenStatus::MemoryOnly;
    /// One human-readable sentence: what happened, and why when something went wrong.
    std::string detail;
    /// Where the damaged file went (status ReplacedDamaged, or MemoryOnly after a damaged file
    /// was moved but no new one could be made); empty otherwise.
    std::filesystem::path damagedCopy;

    /// True when saved values outlive the process.
    bool IsPersistent() const { return status != StoreOpenStatus::MemoryOnly; }
};

class SettingsStore final {
  public:
    /// `lockWait` is how long a read or a Save() waits for another connection that holds the
    /// file's write lock before giving up.
    explicit SettingsStore(std::chrono::milliseconds lockWait = std::chrono::seconds(2));
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// Opens (or creates) the store file. Unsaved writes to a previously open store are
    /// dropped. Never fails outright: a damaged file is moved aside (one warning line says
    /// where) and a fresh one created; if no file can be created the store runs in memory
    /// (one warning line). The parent folder is not created.
    StoreOpenResult Open(const std::filesystem::path& file);
    /// A store that lives in memory only, empty. Used by tests and as the last fallback.
    StoreOpenResult OpenInMemory();
    /// Drops unsaved writes and releases the file. Reads then return defaults until Open().
    void Close();

    /// The file in use; empty when the store lives in memory.
    const std::filesystem::path& File() const { return file_; }
    bool IsPersistent() const { return !file_.empty(); }

    /// The value under `key` when it was stored as an integer, else `defaultValue`. A float or
    /// text stored under the key, or a row whose contents cannot be read as a 32-bit integer,
    /// also reads as `defaultValue`.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    /// As GetInt, for values stored as floats.
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    /// As GetInt, for values stored as text.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    /// True when a value of any type is stored (or buffered) under `key`.
    bool HasKey(std::string_view key) const;

    /// Buffered writes: visible to this store's reads at once, on disk after Save(). Storing a
    /// value replaces whatever was stored under the key, of any type.
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    /// Removes every key (buffered like the other writes).
    void DeleteAll();

    /// Commits every buffered write in one transaction, durably (the file is synced before
    /// this returns). True when the writes were committed (to memory for a memory-only store)
    /// or there was nothing to save. On failure nothing of this batch is applied, the writes
    /// stay buffered for the next Save(), and a warning is logged.
    bool Save();
    /// True when some writes are buffered and not yet saved.
    bool HasUnsavedChanges() const { return clearAll_ || !pending_.empty(); }

  private:
    using Value = std::variant<std::int32_t, float, std::string>;
    struct Row;
    enum class Probe;

    StoreOpenResult OpenFile(const std::filesystem::path& file);
    bool OpenConnection(const std::string& name, int flags, std::string& error);
    Probe ProbeConnection(std::string& error);
    bool CreateSchema(std::string& error);
    bool PrepareStatements(std::string& error);
    std::optional<Row> ReadRow(std::string_view key) const;
    /// The buffered write for `key`: nullptr when none; holds nullopt when it is a deletion.
    const std::optional<Value>* FindPending(std::string_view key) const;
    template <class T>
    std::optional<T> Lookup(std::string_view key) const;
    bool Exec(const char* sql, std::string& error);
    void CloseConnection();

    std::chrono::milliseconds lockWait_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    std::filesystem::path file_;
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    bool clearAll_ = false;
    bool saveFailing_ = false;
    mutable bool readFailing_ = false;
};

}  // namespace platform
