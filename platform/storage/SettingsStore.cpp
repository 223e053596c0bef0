#include "platform/storage/SettingsStore.h"

// Design note.
// Durability: the file runs in WAL mode with synchronous=FULL, so each Save() is one
// transaction that SQLite syncs before it returns; a process killed mid-Save leaves a WAL tail
// that the next opener rolls back, and every earlier commit stays whole. Reads go to the
// buffer first and then to the file (no cache of our own), which is what lets two stores on
// one file see each other's saves.
// Damage: Open() probes the file (the full integrity check, which also finds rows out of key
// order, then our application id, schema version and columns) before trusting it, and every
// Save() reads its writes back inside its transaction. A file that fails either is damage: its
// readable rows are kept, and it is renamed with its -wal/-shm/-journal companions, so that a
// stale WAL can never be replayed into the fresh file that then receives the kept rows.
// Everything else (full disk, I/O errors, permissions, read-only folders, locks) never moves
// the file: the store then reads what it can through a read-only connection, keeps that in
// memory, and tries the file again at each Save().

#include <sqlite3.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>
#include <type_traits>
#include <utility>

#include "platform/base/Log.h"

namespace platform {
namespace {

constexpr std::int32_t STORE_APPLICATION_ID = 0x44524E46;  // "DRNF"
// Version 2 added the sum column: a hash of each row's key, kind and value, so that a row whose
// bytes changed on disk reads as damaged rather than as another value. Version 1 files are
// upgraded in place; their rows (and rows that other programs write) have no sum and are
// trusted as they are.
constexpr int STORE_SCHEMA_VERSION = 2;
constexpr const char* STORE_COLUMNS = "key,kind,value,sum";
constexpr const char* STORE_COLUMNS_V1 = "key,kind,value";
constexpr const char* UPGRADE_V1_SQL =
    "BEGIN IMMEDIATE;"
    "ALTER TABLE prefs ADD COLUMN sum INTEGER;"
    "PRAGMA user_version = 2;"
    "COMMIT;";

enum StoredKind : int { KIND_INT = 1, KIND_FLOAT = 2, KIND_TEXT = 3 };

constexpr const char* SCHEMA_SQL =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value, sum INTEGER)"
    " WITHOUT ROWID;"
    "PRAGMA application_id = 1146244678;"
    "PRAGMA user_version = 2;"
    "COMMIT;";
static_assert(STORE_APPLICATION_ID == 1146244678);

const char* NonNull(std::string_view text) {
    return text.data() ? text.data() : "";
}

int PrimaryCode(int rc) {
    return rc & 0xff;
}

bool IsDamageCode(int rc) {
    return PrimaryCode(rc) == SQLITE_NOTADB || PrimaryCode(rc) == SQLITE_CORRUPT;
}

// Runs `sql` and returns the first column of its first row as text (empty when there is none).
int QueryFirst(sqlite3* db, const char* sql, std::string& out, std::string& error) {
    out.clear();
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            if (const unsigned char* text = sqlite3_column_text(stmt, 0)) {
                out.assign(reinterpret_cast<const char*>(text),
                           static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
            }
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK)
        error = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return rc;
}

template <class T>
std::optional<T> ParseWhole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty())
        return std::nullopt;
    return value;
}

// The store file as a read-only URI, for a connection that must never write.
std::string ReadOnlyUri(const std::filesystem::path& file, const char* options) {
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            uri += fmt::format("%{:02X}", c);
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?" + options;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Renames the store file and its companions to one free "<file>.damaged-<time>" name.
// Returns the new name of the store file, or empty (with `error`) when the main file could
// not be moved. A companion that will not move is reported too: a fresh file must not be
// created next to a stale WAL.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    std::filesystem::path aside;
    const std::string base = file.string() + ".damaged-" + Timestamp();
    for (int n = 1;; ++n) {
        aside = n == 1 ? base : base + "-" + std::to_string(n);
        if (!std::filesystem::exists(aside, ec) &&
            !std::filesystem::exists(aside.string() + "-wal", ec)) {
            break;
        }
    }
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::filesystem::path companion = file.string() + suffix;
        if (!std::filesystem::exists(companion, ec))
            continue;
        std::filesystem::rename(companion, aside.string() + suffix, ec);
        if (ec) {
            error = "could not move " + companion.string() + ": " + ec.message();
            return {};
        }
    }
    return aside;
}

}  // namespace

enum class SettingsStore::Probe { Healthy, Fresh, Damaged, HandsOff };

namespace {

// FNV-1a, 64 bits, over the key, the kind and the value with its storage class, every number
// in little-endian byte order.
template <class Value>
std::int64_t RowSum(std::string_view key, int kind, const Value& value) {
    std::uint64_t h = 14695981039346656037ull;
    auto bytes = [&h](const void* data, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            h ^= static_cast<const unsigned char*>(data)[i];
            h *= 1099511628211ull;
        }
    };
    auto number = [&bytes](std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            const auto byte = static_cast<unsigned char>(v >> (8 * i));
            bytes(&byte, 1);
        }
    };
    bytes(key.data(), key.size());
    number(static_cast<std::uint64_t>(key.size()));
    number(static_cast<std::uint64_t>(static_cast<std::int64_t>(kind)));
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        bytes("i", 1);
        number(static_cast<std::uint64_t>(*i));
    } else if (const auto* r = std::get_if<double>(&value)) {
        bytes("r", 1);
        number(std::bit_cast<std::uint64_t>(*r));
    } else if (const auto* t = std::get_if<std::string>(&value)) {
        bytes("t", 1);
        bytes(t->data(), t->size());
    } else {
        bytes("n", 1);
    }
    return static_cast<std::int64_t>(h);
}

// The row of `key` at the statement's current step, from its columns `kindColumn` (kind),
// `kindColumn + 1` (value) and `kindColumn + 2` (sum).
template <class Row>
Row ColumnsToRow(sqlite3_stmt* stmt, std::string_view key, int kindColumn) {
    Row row;
    row.kind = sqlite3_column_int(stmt, kindColumn);
    const int at = kindColumn + 1;
    switch (sqlite3_column_type(stmt, at)) {
        case SQLITE_INTEGER:
            row.value = static_cast<std::int64_t>(sqlite3_column_int64(stmt, at));
            break;
        case SQLITE_FLOAT:
            row.value = sqlite3_column_double(stmt, at);
            break;
        case SQLITE_TEXT:
            row.value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, at)),
                                    static_cast<std::size_t>(sqlite3_column_bytes(stmt, at)));
            break;
        default:
            break;  // NULL or a blob: nothing we can read
    }
    const int sum = kindColumn + 2;
    const int sumType = sqlite3_column_type(stmt, sum);
    if (sumType != SQLITE_NULL) {
        row.damaged = sumType != SQLITE_INTEGER ||
                      sqlite3_column_int64(stmt, sum) != RowSum(key, row.kind, row.value);
    }
    return row;
}

// Every sound row of the prefs table that `db` yields, until the first error. True when the
// whole table was read.
template <class Rows>
bool ScanRows(sqlite3* db, bool withSums, Rows& out, std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db,
                                withSums ? "SELECT key, kind, value, sum FROM prefs"
                                         : "SELECT key, kind, value, NULL FROM prefs",
                                -1, &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) {
            std::string key(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
            auto row = ColumnsToRow<typename Rows::mapped_type>(stmt, key, 1);
            if (!row.damaged)
                out.insert_or_assign(std::move(key), std::move(row));
        }
        rc = SQLITE_OK;
    }
    const bool whole = rc == SQLITE_DONE;
    if (!whole)
        error = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return whole;
}

// Reads the rows of a store file of ours through a connection that never writes. True when
// the whole table was read; `out` then holds every row, else those read before an error.
template <class Rows>
bool ReadFileRows(const std::filesystem::path& file, Rows& out, std::string& error) {
    bool whole = false;
    // Without write access SQLite cannot always set up a WAL file's shared index; the file as
    // it stands then is the last complete save (a WAL is folded back when a store closes).
    for (const char* options : {"mode=ro", "immutable=1"}) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(ReadOnlyUri(file, options).c_str(), &db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        std::string appId, version, columns;
        if (rc == SQLITE_OK)
            rc = QueryFirst(db, "PRAGMA application_id", appId, error);
        if (rc == SQLITE_OK)
            rc = QueryFirst(db, "PRAGMA user_version", version, error);
        if (rc == SQLITE_OK) {
            rc = QueryFirst(db,
                            "SELECT group_concat(name, ',') FROM"
                            " (SELECT name FROM pragma_table_info('prefs') ORDER BY cid)",
                            columns, error);
        }
        if (rc == SQLITE_OK) {
            const bool current =
                version == std::to_string(STORE_SCHEMA_VERSION) && columns == STORE_COLUMNS;
            const bool first = version == "1" && columns == STORE_COLUMNS_V1;
            if (appId == std::to_string(STORE_APPLICATION_ID) && (current || first)) {
                whole = ScanRows(db, current, out, error);
            } else {
                error = "not a settings store of this game, or of another version";
            }
            sqlite3_close_v2(db);
            return whole;
        }
        if (db && error.empty())
            error = sqlite3_errmsg(db);
        if (!db)
            error = sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        // A lock held by another program is no reason to read past it.
        if (PrimaryCode(rc) == SQLITE_BUSY || PrimaryCode(rc) == SQLITE_LOCKED)
            break;
    }
    return whole;
}

}  // namespace

SettingsStore::SettingsStore(std::chrono::milliseconds lockWait) : lockWait_(lockWait) {}

SettingsStore::~SettingsStore() {
    CloseConnection();
}

StoreOpenResult SettingsStore::Open(const std::filesystem::path& file) {
    Close();
    std::error_code ec;
    const bool existed = std::filesystem::exists(file, ec);
    StoreOpenResult result = OpenFile(file);
    if (result.IsPersistent())
        return result;

    // Leave the file as it is and play on from what can be read of it.
    CloseConnection();
    std::string readError;
    const bool whole = existed && ReadFileRows(file, snapshot_, readError);
    retryFile_ = file;
    fileValuesWin_ = existed && !whole && snapshot_.empty();
    saveFailing_ = true;  // this line says it; failed retries add none
    result.status = StoreOpenStatus::NotSaving;
    result.keptValues = snapshot_.size();
    std::string read;
    if (!snapshot_.empty()) {
        read = fmt::format("playing on with the {} saved values read from it", snapshot_.size());
    } else if (existed) {
        read = "its saved values cannot be read (" + readError +
               ") and are kept in it for later; playing on from defaults";
    } else {
        read = "playing on from memory";
    }
    result.detail = "progress cannot be saved now: " + result.detail + "; " + read +
                    "; saving is tried again at every save";
    Log::WarningF("Settings: {}", result.detail);
    return result;
}

StoreOpenResult SettingsStore::OpenFile(const std::filesystem::path& file) {
    std::error_code ec;
    const bool existed = std::filesystem::exists(file, ec);
    const std::string name = file.string();
    StoreOpenResult result;
    std::string error;

    Probe probe = Probe::HandsOff;
    if (OpenConnection(name, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error))
        probe = ProbeConnection(error);
    if (probe == Probe::Healthy || probe == Probe::Fresh) {
        file_ = file;
        result.status =
            probe == Probe::Healthy ? StoreOpenStatus::Opened : StoreOpenStatus::Created;
        result.detail = (probe == Probe::Healthy ? "opened " : "created ") + name;
        return result;
    }
    CloseConnection();
    if (probe == Probe::HandsOff || !existed) {
        result.detail = (existed ? name + " cannot be written (" : "cannot create " + name + " (") +
                        error + ")";
        return result;
    }
    Rows kept;
    std::string ignored;
    ReadFileRows(file, kept, ignored);
    return ReplaceDamaged(file, error, kept);
}

// Moves the damaged file aside and starts a new one holding `kept` under the buffered writes.
StoreOpenResult SettingsStore::ReplaceDamaged(const std::filesystem::path& file,
                                              const std::string& why, const Rows& kept) {
    const std::string name = file.string();
    StoreOpenResult result;
    std::string moveError;
    const std::filesystem::path aside = MoveAside(file, moveError);
    if (aside.empty()) {
        result.detail =
            name + " is damaged (" + why + ") and could not be moved aside (" + moveError + ")";
        return result;
    }
    result.damagedCopy = aside;
    std::string freshError;
    if (!OpenConnection(name, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, freshError) ||
        ProbeConnection(freshError) != Probe::Fresh) {
        CloseConnection();
        result.detail = name + " was damaged (" + why + "), moved it to " + aside.string() +
                        ", but cannot create a new one (" + freshError + ")";
        return result;
    }
    file_ = file;
    Adopt(kept);
    replacing_ = true;
    const bool saved = Save();
    replacing_ = false;
    result.status = StoreOpenStatus::ReplacedDamaged;
    result.keptValues = kept.size();
    result.detail = fmt::format(
        "{} was damaged ({}); moved it to {} and started a new one with the {} values that could "
        "still be read{}",
        name, why, aside.string(), kept.size(), saved ? "" : ", not saved yet");
    Log::WarningF("Settings: {}", result.detail);
    return result;
}

// Buffers `rows` as writes, under any write already buffered for the same key.
void SettingsStore::Adopt(const Rows& rows) {
    if (clearAll_)
        return;
    for (const auto& [key, row] : rows) {
        if (pending_.count(key))
            continue;
        const auto* integer = std::get_if<std::int64_t>(&row.value);
        const auto* real = std::get_if<double>(&row.value);
        const auto* text = std::get_if<std::string>(&row.value);
        if (row.kind == KIND_INT && integer &&
            *integer >= std::numeric_limits<std::int32_t>::min() &&
            *integer <= std::numeric_limits<std::int32_t>::max()) {
            pending_.emplace(key, Value(static_cast<std::int32_t>(*integer)));
        } else if (row.kind == KIND_FLOAT && real &&
                   !(std::fabs(*real) > std::numeric_limits<float>::max())) {
            pending_.emplace(key, Value(static_cast<float>(*real)));
        } else if (row.kind == KIND_TEXT && text) {
            pending_.emplace(key, Value(*text));
        } else if (row.kind == KIND_FLOAT && text && *text == "nan") {
            pending_.emplace(key, Value(std::numeric_limits<float>::quiet_NaN()));
        }
    }
}

// NotSaving: opens the file again; true once it is in use.
bool SettingsStore::TryFileAgain() {
    Rows snapshot = std::move(snapshot_);
    snapshot_.clear();
    const StoreOpenResult result = OpenFile(retryFile_);
    if (!result.IsPersistent()) {
        CloseConnection();
        snapshot_ = std::move(snapshot);
        return false;
    }
    if (fileValuesWin_) {
        // Nothing could be read from the file before, so this run started from defaults: the
        // progress the file holds stays, and only writes to keys it lacks are saved.
        clearAll_ = false;
        for (auto it = pending_.begin(); it != pending_.end();)
            it = ReadRow(it->first) ? pending_.erase(it) : std::next(it);
        Log::InfoF("Settings: {} can be read again; its saved values are kept",
                   retryFile_.string());
    }
    retryFile_.clear();
    fileValuesWin_ = false;
    return true;
}

StoreOpenResult SettingsStore::OpenInMemory() {
    Close();
    StoreOpenResult result;
    std::string error;
    if (OpenConnection(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error) &&
        ProbeConnection(error) == Probe::Fresh) {
        result.detail = "settings live in memory";
    } else {
        // Not even memory: the buffer alone carries the values (Save() reports failure).
        CloseConnection();
        result.detail = "settings live in the write buffer only (" + error + ")";
    }
    return result;
}

void SettingsStore::Close() {
    CloseConnection();
    pending_.clear();
    clearAll_ = false;
    saveFailing_ = false;
    readFailing_ = false;
    damagedReported_.clear();
    retryFile_.clear();
    snapshot_.clear();
    fileValuesWin_ = false;
}

void SettingsStore::CloseConnection() {
    for (sqlite3_stmt** stmt : {&select_, &upsert_, &delete_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
    file_.clear();
}

bool SettingsStore::OpenConnection(const std::string& name, int flags, std::string& error) {
    CloseConnection();
    const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        CloseConnection();
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, static_cast<int>(lockWait_.count()));
    return true;
}

SettingsStore::Probe SettingsStore::ProbeConnection(std::string& error) {
    auto classify = [&](int rc) {
        if (IsDamageCode(rc))
            return Probe::Damaged;
        return Probe::HandsOff;
    };
    std::string text;
    if (sqlite3_db_readonly(db_, "main") == 1) {
        error = "the file is read-only";
        return Probe::HandsOff;
    }
    if (int rc = QueryFirst(db_, "PRAGMA integrity_check", text, error); rc != SQLITE_OK) {
        return classify(rc);
    }
    if (text != "ok") {
        error = "failed its integrity check: " + text;
        return Probe::Damaged;
    }
    std::string objects, appId, version;
    int rc = QueryFirst(db_, "SELECT count(*) FROM sqlite_master", objects, error);
    if (rc == SQLITE_OK)
        rc = QueryFirst(db_, "PRAGMA application_id", appId, error);
    if (rc == SQLITE_OK)
        rc = QueryFirst(db_, "PRAGMA user_version", version, error);
    if (rc != SQLITE_OK)
        return classify(rc);

    const bool fresh = objects == "0" && appId == "0" && version == "0";
    const bool upgrade = version == "1";
    if (!fresh) {
        if (appId != std::to_string(STORE_APPLICATION_ID) ||
            (version != std::to_string(STORE_SCHEMA_VERSION) && !upgrade)) {
            error = "not a settings store of this game, or of another version";
            return Probe::Damaged;
        }
        rc = QueryFirst(db_,
                        "SELECT group_concat(name, ',') FROM"
                        " (SELECT name FROM pragma_table_info('prefs') ORDER BY cid)",
                        text, error);
        if (rc != SQLITE_OK)
            return classify(rc);
        if (text != (upgrade ? STORE_COLUMNS_V1 : STORE_COLUMNS)) {
            error = "wrong schema";
            return Probe::Damaged;
        }
        if (!upgrade) {
            // Each row against its sum: a changed byte in a key or a value shows here.
            sqlite3_stmt* stmt = nullptr;
            rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value, sum FROM prefs", -1, &stmt,
                                    nullptr);
            int bad = 0;
            std::string firstBad;
            while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                const std::string_view name =
                    key ? std::string_view(key,
                                           static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)))
                        : std::string_view();
                if (ColumnsToRow<Row>(stmt, name, 1).damaged && bad++ == 0)
                    firstBad = Log::Excerpt(name);
                rc = SQLITE_OK;
            }
            if (rc != SQLITE_DONE)
                error = sqlite3_errmsg(db_);
            sqlite3_finalize(stmt);
            if (rc != SQLITE_DONE)
                return classify(rc);
            if (bad > 0) {
                error = fmt::format("{} saved value{} changed on disk, \"{}\"{}", bad,
                                    bad == 1 ? "" : "s", firstBad, bad == 1 ? "" : " first");
                return Probe::Damaged;
            }
        }
    }

    // WAL needs shared memory; where that is missing the rollback journal (also synced) stays.
    if (rc = QueryFirst(db_, "PRAGMA journal_mode=WAL", text, error); rc != SQLITE_OK) {
        return classify(rc);
    }
    if (rc = QueryFirst(db_, "PRAGMA synchronous=FULL", text, error); rc != SQLITE_OK) {
        return classify(rc);
    }
    if (fresh || upgrade) {
        if (char* message = nullptr; (rc = sqlite3_exec(db_, fresh ? SCHEMA_SQL : UPGRADE_V1_SQL,
                                                        nullptr, nullptr, &message)) != SQLITE_OK) {
            error = message ? message : sqlite3_errstr(rc);
            sqlite3_free(message);
            return classify(rc);
        }
    }
    if (!PrepareStatements(error))
        return Probe::HandsOff;
    return fresh ? Probe::Fresh : Probe::Healthy;
}

bool SettingsStore::PrepareStatements(std::string& error) {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&select_, "SELECT kind, value, sum FROM prefs WHERE key = ?1"},
        {&upsert_, "INSERT OR REPLACE INTO prefs(key, kind, value, sum) VALUES(?1, ?2, ?3, ?4)"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
    };
    for (auto [stmt, sql] : statements) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) !=
            SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

std::optional<SettingsStore::Row> SettingsStore::ReadRow(std::string_view key) const {
    if (!select_) {
        auto it = snapshot_.find(key);
        return it == snapshot_.end() ? std::nullopt : std::optional<Row>(it->second);
    }
    sqlite3_reset(select_);
    sqlite3_bind_text(select_, 1, NonNull(key), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<Row> row;
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        row = ColumnsToRow<Row>(select_, key, 0);
        if (row->damaged) {
            if (damagedReported_.insert(std::string(key)).second) {
                Log::WarningF(
                    "Settings: the saved value of \"{}\" in {} is damaged; it reads as "
                    "its default until it is saved again",
                    Log::Excerpt(key), file_.string());
            }
            row.reset();
        }
    } else if (rc != SQLITE_DONE && !readFailing_) {
        readFailing_ = true;
        Log::WarningF("Settings: cannot read {} ({}); reading defaults", file_.string(),
                      sqlite3_errmsg(db_));
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return row;
}

const std::optional<SettingsStore::Value>* SettingsStore::FindPending(std::string_view key) const {
    auto it = pending_.find(key);
    return it == pending_.end() ? nullptr : &it->second;
}

template <class T>
std::optional<T> SettingsStore::Lookup(std::string_view key) const {
    if (const auto* pending = FindPending(key)) {
        if (*pending && std::holds_alternative<T>(**pending))
            return std::get<T>(**pending);
        return std::nullopt;
    }
    if (clearAll_)
        return std::nullopt;
    std::optional<Row> row = ReadRow(key);
    if (!row)
        return std::nullopt;
    const auto* integer = std::get_if<std::int64_t>(&row->value);
    const auto* real = std::get_if<double>(&row->value);
    const auto* text = std::get_if<std::string>(&row->value);

    if constexpr (std::is_same_v<T, std::int32_t>) {
        if (row->kind != KIND_INT)
            return std::nullopt;
        if (integer && *integer >= std::numeric_limits<std::int32_t>::min() &&
            *integer <= std::numeric_limits<std::int32_t>::max()) {
            return static_cast<std::int32_t>(*integer);
        }
        if (text)
            return ParseWhole<std::int32_t>(*text);
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, float>) {
        if (row->kind != KIND_FLOAT)
            return std::nullopt;
        if (real) {
            if (std::isfinite(*real) && std::fabs(*real) > std::numeric_limits<float>::max()) {
                return std::nullopt;
            }
            return static_cast<float>(*real);
        }
        if (integer)
            return static_cast<float>(*integer);
        if (text)
            return ParseWhole<float>(*text);
        return std::nullopt;
    } else {
        if (row->kind != KIND_TEXT || !text)
            return std::nullopt;
        return *text;
    }
}

std::int32_t SettingsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    return Lookup<std::int32_t>(key).value_or(defaultValue);
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    return Lookup<float>(key).value_or(defaultValue);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    if (auto value = Lookup<std::string>(key))
        return std::move(*value);
    return std::string(defaultValue);
}

bool SettingsStore::HasKey(std::string_view key) const {
    if (const auto* pending = FindPending(key))
        return pending->has_value();
    return !clearAll_ && ReadRow(key).has_value();
}

void SettingsStore::SetInt(std::string_view key, std::int32_t value) {
    pending_.insert_or_assign(std::string(key), Value(value));
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    pending_.insert_or_assign(std::string(key), Value(value));
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    pending_.insert_or_assign(std::string(key), Value(std::string(value)));
}

void SettingsStore::DeleteKey(std::string_view key) {
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

void SettingsStore::DeleteAll() {
    pending_.clear();
    clearAll_ = true;
}

bool SettingsStore::Exec(const char* sql, std::string& error) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK)
        error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

// Inside Save()'s transaction: whether every buffered write reads back as it was written.
bool SettingsStore::ReadsBackAsWritten(std::string& error) const {
    for (const auto& [key, value] : pending_) {
        const std::optional<Row> row = ReadRow(key);
        bool same = !value && !row;
        if (value && row) {
            const auto* integer = std::get_if<std::int64_t>(&row->value);
            const auto* real = std::get_if<double>(&row->value);
            const auto* text = std::get_if<std::string>(&row->value);
            if (const auto* i = std::get_if<std::int32_t>(&*value)) {
                same = row->kind == KIND_INT && integer && *integer == *i;
            } else if (const auto* f = std::get_if<float>(&*value)) {
                same = row->kind == KIND_FLOAT &&
                       (std::isnan(*f)
                            ? text && *text == "nan"
                            : real && std::bit_cast<std::uint32_t>(static_cast<float>(*real)) ==
                                          std::bit_cast<std::uint32_t>(*f));
            } else {
                same = row->kind == KIND_TEXT && text && *text == std::get<std::string>(*value);
            }
        }
        if (!same) {
            error = fmt::format("a saved value does not read back as written (key \"{}\")",
                                Log::Excerpt(key));
            return false;
        }
    }
    return true;
}

bool SettingsStore::Save() {
    if (!HasUnsavedChanges())
        return true;
    if (!db_ && !retryFile_.empty() && !TryFileAgain())
        return false;
    if (!HasUnsavedChanges())
        return true;
    std::string error = "the store is not open";
    bool damaged = false;
    bool ok = db_ != nullptr && Exec("BEGIN IMMEDIATE", error);
    if (ok && clearAll_)
        ok = Exec("DELETE FROM prefs", error);
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        const std::string& key = it->first;
        sqlite3_stmt* stmt = it->second ? upsert_ : delete_;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (it->second) {
            const Value& value = *it->second;
            Row stored;
            if (const auto* i = std::get_if<std::int32_t>(&value)) {
                stored = {KIND_INT, std::int64_t{*i}};
                sqlite3_bind_int(stmt, 3, *i);
            } else if (const auto* f = std::get_if<float>(&value)) {
                // SQLite turns NaN into NULL; text keeps it (the reader parses "nan").
                if (std::isnan(*f)) {
                    stored = {KIND_FLOAT, std::string("nan")};
                    sqlite3_bind_text(stmt, 3, "nan", 3, SQLITE_STATIC);
                } else {
                    stored = {KIND_FLOAT, static_cast<double>(*f)};
                    sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
                }
            } else {
                const std::string& s = std::get<std::string>(value);
                stored = {KIND_TEXT, s};
                sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
            sqlite3_bind_int(stmt, 2, stored.kind);
            sqlite3_bind_int64(stmt, 4, RowSum(key, stored.kind, stored.value));
        }
        if (sqlite3_step(stmt) != SQLITE_DONE) {
            ok = false;
            error = sqlite3_errmsg(db_);
        }
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    if (ok && !ReadsBackAsWritten(error))
        ok = false, damaged = true;
    if (ok)
        ok = Exec("COMMIT", error);
    if (!ok) {
        if (db_ && !sqlite3_get_autocommit(db_)) {
            std::string ignored;
            Exec("ROLLBACK", ignored);
        }
        if (damaged && !replacing_ && !file_.empty()) {
            // The file does not keep what it is given: replace it as damage found at Open().
            const std::filesystem::path file = file_;
            Rows kept;
            std::string ignored;
            ScanRows(db_, true, kept, ignored);
            CloseConnection();
            StoreOpenResult result = ReplaceDamaged(file, error, kept);
            if (result.IsPersistent())
                return !HasUnsavedChanges();
            CloseConnection();
            snapshot_ = std::move(kept);
            retryFile_ = file;
            saveFailing_ = true;
            Log::WarningF(
                "Settings: progress cannot be saved now: {}; playing on from memory; "
                "saving is tried again at every save",
                result.detail);
            return false;
        }
        if (!saveFailing_) {
            Log::WarningF("Settings: cannot save to {} ({}); changes are kept for the next save",
                          file_.empty() ? std::string("memory") : file_.string(), error);
        }
        saveFailing_ = true;
        return false;
    }
    if (saveFailing_)
        Log::InfoF("Settings: saving to {} works again", file_.string());
    saveFailing_ = false;
    pending_.clear();
    clearAll_ = false;
    return true;
}

}  // namespace platform
