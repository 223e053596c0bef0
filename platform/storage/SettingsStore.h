#pragma once
// The settings store: durable typed key-value pairs (32-bit integers, floats, texts) in one
// SQLite file. Writes wait in memory, where reads already see them, until Save() commits them
// all in one transaction; a crash or a kill at any moment leaves every completed Save() intact.
// A damaged file is moved aside, never deleted, and the store starts afresh with every value
// that could still be read from it. Damage is what the file's own integrity check finds, or a
// save that does not read back as written. Anything else that keeps the file from being opened
// or written (a full disk, an I/O error, missing permissions, a read-only folder, another
// program holding the lock) leaves the file exactly where and as it is: the store plays on
// with whatever could be read from it, keeps the writes in memory, and tries the file again at
// every Save().
//
// Main thread only. Several stores (in this process or others) may share one file: each sees
// what the others have saved, never what they have only buffered.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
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
    ReplacedDamaged,  ///< The file was damaged, moved to `damagedCopy`; a new file holds the
                      ///< values that could still be read from it (`keptValues`).
    /// The file cannot be written now (`detail` says why) and was left as it is. The values that
    /// could be read from it (`keptValues`) are in use, writes wait in memory, and every Save()
    /// tries the file again. When nothing could be read from a file that exists, its saved
    /// values win over the waiting writes once the file can be written: progress made up from
    /// defaults never overwrites progress saved before.
    NotSaving,
    MemoryOnly,  ///< OpenInMemory(): values live in memory until the process ends.
};

/// What Open() did, for logs and tests. No reference to the store is kept.
struct StoreOpenResult {
    StoreOpenStatus status = StoreOpenStatus::MemoryOnly;
    /// One human-readable sentence: what happened, and why when something went wrong.
    std::string detail;
    /// Where the damaged file went (status ReplacedDamaged, or MemoryOnly after a damaged file
    /// was moved but no new one could be made); empty otherwise.
    std::filesystem::path damagedCopy;
    /// ReplacedDamaged and NotSaving: how many values were read from the file and kept.
    std::size_t keptValues = 0;

    /// True when saved values outlive the process.
    bool IsPersistent() const {
        return status == StoreOpenStatus::Opened || status == StoreOpenStatus::Created ||
               status == StoreOpenStatus::ReplacedDamaged;
    }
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
    /// where) and a fresh one created; a file that cannot be written now is left alone and the
    /// store runs from what could be read (one warning line says why). The parent folder is not
    /// created.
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
    /// this returns), after reading each one back. True when the writes were committed (to
    /// memory for a memory-only store) or there was nothing to save. On failure nothing of this
    /// batch is applied, the writes stay buffered for the next Save(), and a warning is logged
    /// (once per run of failures). A store that could not write its file at Open() tries it
    /// again here. A write that does not read back is damage: the file is replaced as at
    /// Open() and the batch saved into the new one.
    bool Save();
    /// True when some writes are buffered and not yet saved.
    bool HasUnsavedChanges() const { return clearAll_ || !pending_.empty(); }

  private:
    using Value = std::variant<std::int32_t, float, std::string>;
    struct Row {
        int kind = 0;
        std::variant<std::monostate, std::int64_t, double, std::string> value;
        bool damaged = false;  ///< its sum does not match: never read, never kept
    };
    using Rows = std::map<std::string, Row, std::less<>>;
    enum class Probe;

    StoreOpenResult OpenFile(const std::filesystem::path& file);
    StoreOpenResult ReplaceDamaged(const std::filesystem::path& file, const std::string& why,
                                   const Rows& kept);
    bool TryFileAgain();
    void Adopt(const Rows& rows);
    bool ReadsBackAsWritten(std::string& error) const;
    bool OpenConnection(const std::string& name, int flags, std::string& error);
    Probe ProbeConnection(std::string& error);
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
    /// NotSaving: the file that every Save() tries again, and what could be read from it.
    std::filesystem::path retryFile_;
    Rows snapshot_;
    /// NotSaving: the file exists but could not be read, so its saved values win later.
    bool fileValuesWin_ = false;
    bool replacing_ = false;
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    bool clearAll_ = false;
    bool saveFailing_ = false;
    mutable bool readFailing_ = false;
    mutable std::set<std::string, std::less<>> damagedReported_;
};

}  // namespace platform
