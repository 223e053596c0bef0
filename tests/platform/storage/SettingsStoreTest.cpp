/*
 * Drives SettingsStore through its public calls and checks what reaches the file. Values set on a
 * store stay in its buffer until Save writes them to an SQLite file, and Open reports whether that
 * file was created, opened or replaced as damaged. A test typically prepares settings.db through a
 * store, raw bytes or plain SQL, then opens a store on it and compares status, values and recorded
 * warnings. RunSql and WriteBytes touch a store's file only after that store has been closed, by
 * Close or by leaving its scope. Each test gets a scratch folder of its own, so no file carries
 * over.
 */
#include "platform/storage/SettingsStore.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/StorageTestSupport.h"

namespace {

using platform::SettingsStore;
using platform::StoreOpenStatus;
using storage_test::ScratchDir;
using storage_test::WarningRecorder;

// Binary mode keeps the bytes exactly as stored. A file that cannot be opened reads as an empty
// string, so a missing copy shows up as a mismatch with the non-empty bytes a test expects.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// By default the whole file is replaced. With truncate false only the bytes from at onwards are
// overwritten and the rest stays, which is how one page inside a valid store gets damaged.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes, std::streamoff at = 0,
                bool truncate = true) {
    // With trunc the file is created if it is missing. Without it, in and out together need an
    // existing file, and leaving out in would empty the file even when no truncation was asked
    // for.
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out |
                               (truncate ? std::ios::trunc : std::ios::openmode{}));
    out.seekp(at);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on the file through a connection of its own, as another program would.
void RunSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only; the calling test carries on with its next
    // line.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // EXPECT rather than ASSERT, so that the message is still freed and the connection still
    // closed when the SQL fails. The statements run in order and stop at the first error.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "") << " in: " << sql;
    // The message is allocated by sqlite3_exec and belongs to the caller; on success it is null,
    // which sqlite3_free ignores.
    sqlite3_free(error);
    sqlite3_close(db);
}

class SettingsStoreTest : public ::testing::Test {
  protected:
    // Only names the path. The file does not exist until a test writes it or opens a store on it,
    // which is why a first Open can expect Created.
    std::filesystem::path File() const { return dir_ / "settings.db"; }

    ScratchDir dir_;
    // Built before the test body and destroyed after it, so it outlives the stores a test declares
    // locally.
    WarningRecorder warnings_;
};

// Runs the same comparison three times: while the values are only buffered, after Save in the same
// store, and from a second store that has nothing but the file to read.
TEST_F(SettingsStoreTest, EveryTypeRoundTripsThroughTheBufferAndTheFile) {
    // The explicit length keeps all three characters; built from the literal alone, the string
    // would end at the NUL and hold just "a".
    const std::string withNul("a\0b", 3);
    const std::vector<std::pair<std::string, std::int32_t>> ints = {
        {"zero", 0},
        {"negative", -17},
        {"min", std::numeric_limits<std::int32_t>::min()},
        {"max", std::numeric_limits<std::int32_t>::max()},
        {"", 5}};
    const std::vector<std::pair<std::string, float>> floats = {
        {"f.third", 1.0f / 3.0f},
        {"f.tiny", std::numeric_limits<float>::denorm_min()},
        {"f.max", std::numeric_limits<float>::max()},
        {"f.negzero", -0.0f},
        {"f.inf", std::numeric_limits<float>::infinity()}};
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"t.empty", ""},
        {"t.json", "{\"ToWrap\":[0,3]}"},
        {"t.total", "9223372036854775807"},
        {"t.unicode", "h\xC3\xA9llo \xE2\x9C\x93"},
        {"t.nul", withNul},
        {"t.long", std::string(100000, 'x')}};

    // The defaults passed here, 42, 42.0f and "?", equal none of the listed values, so a lost
    // value cannot pass for a stored one.
    auto expectAll = [&](const SettingsStore& store, const char* when) {
        SCOPED_TRACE(when);
        for (const auto& [key, value] : ints)
            EXPECT_EQ(store.GetInt(key, 42), value) << key;
        for (const auto& [key, value] : floats) {
            // Bitwise: -0.0 must stay negative, the denormal must not flush to zero.
            EXPECT_EQ(std::signbit(store.GetFloat(key, 42.0f)), std::signbit(value)) << key;
            // This comparison alone would accept 0.0 for -0.0, since the two are equal as floats;
            // the signbit check above tells them apart.
            EXPECT_EQ(store.GetFloat(key, 42.0f), value) << key;
        }
        for (const auto& [key, value] : texts)
            EXPECT_EQ(store.GetString(key, "?"), value) << key;
        // NaN is unequal even to itself, so it cannot sit in the floats table and gets a check of
        // its own.
        EXPECT_TRUE(std::isnan(store.GetFloat("f.nan", 42.0f)));
    };

    {
        // The enclosing braces destroy this store before the file is opened again, so the reopened
        // store cannot lean on its buffer.
        SettingsStore store;
        ASSERT_EQ(store.Open(File()).status, StoreOpenStatus::Created);
        for (const auto& [key, value] : ints)
            store.SetInt(key, value);
        for (const auto& [key, value] : floats)
            store.SetFloat(key, value);
        for (const auto& [key, value] : texts)
            store.SetString(key, value);
        store.SetFloat("f.nan", std::numeric_limits<float>::quiet_NaN());
        expectAll(store, "buffered");
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.HasUnsavedChanges());
        expectAll(store, "saved");
    }
    SettingsStore reopened;
    ASSERT_EQ(reopened.Open(File()).status, StoreOpenStatus::Opened);
    expectAll(reopened, "reopened");
    EXPECT_TRUE(warnings_.lines.empty());
}

TEST_F(SettingsStoreTest, AnotherStoreOnTheFileSeesWritesOnlyAfterSave) {
    SettingsStore writer, reader;
    writer.Open(File());
    // The reader is opened once, before anything is written, and must notice each later Save
    // without being reopened.
    reader.Open(File());

    writer.SetInt("level", 7);
    writer.SetFloat("volume", 0.5f);
    writer.SetString("totalScore", "3000000000");
    EXPECT_EQ(writer.GetInt("level", 1), 7);
    EXPECT_TRUE(writer.HasUnsavedChanges());
    EXPECT_FALSE(reader.HasKey("level"));
    EXPECT_EQ(reader.GetInt("level", 1), 1);
    EXPECT_EQ(reader.GetString("totalScore", "0"), "0");

    ASSERT_TRUE(writer.Save());
    EXPECT_EQ(reader.GetInt("level", 1), 7);
    EXPECT_EQ(reader.GetFloat("volume", 1.0f), 0.5f);
    EXPECT_EQ(reader.GetString("totalScore", "0"), "3000000000");

    // Deletions are buffered the same way.
    writer.DeleteKey("volume");
    EXPECT_FALSE(writer.HasKey("volume"));
    EXPECT_TRUE(reader.HasKey("volume"));
    // DeleteAll is buffered as well, and order counts: it covers the keys written before it, while
    // the write that follows stays. The reader keeps seeing level 7 until the Save below.
    writer.DeleteAll();
    writer.SetInt("fresh", 1);  // a write after DeleteAll survives it
    EXPECT_FALSE(writer.HasKey("level"));
    EXPECT_EQ(reader.GetInt("level", 1), 7);
    ASSERT_TRUE(writer.Save());
    EXPECT_FALSE(reader.HasKey("level"));
    EXPECT_FALSE(reader.HasKey("volume"));
    EXPECT_FALSE(reader.HasKey("totalScore"));
    EXPECT_EQ(reader.GetInt("fresh", 0), 1);
}

TEST_F(SettingsStoreTest, CloseAndReopenDropUnsavedWrites) {
    SettingsStore store;
    store.Open(File());
    store.SetInt("saved", 1);
    store.Save();
    store.SetInt("unsaved", 2);
    // Close discards the buffer instead of saving it, so a caller that wants its last writes must
    // call Save first. The same object can then be opened again.
    store.Close();
    EXPECT_EQ(store.GetInt("saved", 0), 0);  // closed: defaults
    store.Open(File());
    EXPECT_EQ(store.GetInt("saved", 0), 1);
    EXPECT_FALSE(store.HasKey("unsaved"));
}

// A value is read only as the type it was stored with; everything else is the default.
TEST_F(SettingsStoreTest, ReadingAnotherTypeGivesTheDefault) {
    SettingsStore store;
    store.Open(File());
    store.SetInt("int", 12);
    store.SetFloat("float", 2.5f);
    store.SetString("text", "12");
    store.SetInt("retyped", 3);
    store.Save();
    store.SetString("retyped", "now text");  // a buffered write of another type hides the int

    // In the first pass the text under "retyped" is still buffered over the saved int. The Save at
    // the end of the pass writes it, so the second pass repeats the same reads with nothing left
    // in the buffer.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "before save" : "after save");
        // No conversion takes place between kinds: the int 12 does not read as 12.0, nor the text
        // "12" as 12.
        EXPECT_EQ(store.GetFloat("int", -1.0f), -1.0f);
        EXPECT_EQ(store.GetString("int", "d"), "d");
        EXPECT_EQ(store.GetInt("float", -1), -1);
        EXPECT_EQ(store.GetString("float", "d"), "d");
        EXPECT_EQ(store.GetInt("text", -1), -1);
        EXPECT_EQ(store.GetFloat("text", -1.0f), -1.0f);
        EXPECT_EQ(store.GetInt("retyped", -1), -1);
        EXPECT_EQ(store.GetString("retyped", "d"), "now text");
        EXPECT_TRUE(store.HasKey("int"));
        store.Save();
    }
}

// Rows written by hand or by a damaged tool: whatever cannot be read as the asked type is the
// default, and nothing throws or aborts.
TEST_F(SettingsStoreTest, RowsThatCannotBeParsedReadAsTheDefault) {
    {
        // Opening the store once creates the prefs table that the INSERT below needs.
        SettingsStore store;
        store.Open(File());
    }
    // The kind column decides which getter may read a row: 1 for int, 2 for float, 3 for text. The
    // INSERT supplies no sum for these rows, yet they do not count as damage, since Open must
    // still report Opened.
    RunSql(File(),
           "INSERT INTO prefs(key, kind, value) VALUES"
           " ('int.text.ok', 1, '42'), ('int.text.bad', 1, '4x2'), ('int.text.space', 1, ' 4'),"
           " ('int.huge', 1, 1099511627776), ('int.real', 1, 2.5), ('int.null', 1, NULL),"
           " ('int.blob', 1, x'2A'), ('float.text.ok', 2, '0.25'), ('float.text.bad', 2, 'abc'),"
           " ('float.int', 2, 3), ('float.huge', 2, 1e300), ('text.int', 3, 5),"
           " ('unknown.kind', 9, 'x')");
    SettingsStore store;
    ASSERT_EQ(store.Open(File()).status, StoreOpenStatus::Opened);
    EXPECT_EQ(store.GetInt("int.text.ok", -1), 42);
    EXPECT_EQ(store.GetInt("int.text.bad", -1), -1);
    EXPECT_EQ(store.GetInt("int.text.space", -1), -1);
    // 1099511627776 is 2 to the power 40. Cut down to 32 bits it would read as 0, so the default
    // shows that the range is checked before narrowing.
    EXPECT_EQ(store.GetInt("int.huge", -1), -1);
    EXPECT_EQ(store.GetInt("int.real", -1), -1);
    EXPECT_EQ(store.GetInt("int.null", -1), -1);
    // The blob holds the single byte 0x2A, which is 42 as a number; it must not be taken for one.
    EXPECT_EQ(store.GetInt("int.blob", -1), -1);
    EXPECT_EQ(store.GetFloat("float.text.ok", -1.0f), 0.25f);
    EXPECT_EQ(store.GetFloat("float.text.bad", -1.0f), -1.0f);
    // An integer in a float row is accepted and widened, unlike the real number 2.5 in an int row,
    // which is refused rather than rounded.
    EXPECT_EQ(store.GetFloat("float.int", -1.0f), 3.0f);
    // 1e300 is beyond the largest float, about 3.4e38, and must give the default rather than
    // infinity.
    EXPECT_EQ(store.GetFloat("float.huge", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("text.int", "d"), "d");
    EXPECT_EQ(store.GetString("unknown.kind", "d"), "d");
    EXPECT_EQ(store.GetInt("unknown.kind", -1), -1);
    // HasKey answers whether the row exists, not whether its value can be read.
    EXPECT_TRUE(store.HasKey("int.null"));
}

// A value changed on disk behind the store's back (a flipped bit, another program) no longer
// matches the sum saved with it: the file is damage, and only the sound values are kept.
TEST_F(SettingsStoreTest, AValueChangedOnDiskIsDamage) {
    {
        SettingsStore store;
        store.Open(File());
        store.SetInt("level", 7);
        store.SetInt("rank", 42);
        store.SetString("skins", "{\"ToWrap\":[0,3]}");
        store.Save();
    }
    // Plain SQL leaves the stored sums as they were. The second statement changes only a key, so
    // the sum has to cover the key as well as the value. Of three saved rows two no longer match,
    // which leaves one kept value, rank.
    RunSql(File(),
           "UPDATE prefs SET value = 9 WHERE key = 'level';"
           "UPDATE prefs SET key = 'skinz' WHERE key = 'skins';");
    SettingsStore store;
    const auto result = store.Open(File());
    EXPECT_EQ(result.status, StoreOpenStatus::ReplacedDamaged);
    EXPECT_EQ(result.keptValues, 1u);
    ASSERT_EQ(warnings_.lines.size(), 1u);
    EXPECT_NE(warnings_.lines[0].find("2 saved values changed on disk"), std::string::npos)
        << warnings_.lines[0];
    EXPECT_EQ(store.GetInt("level", 1), 1);
    EXPECT_FALSE(store.HasKey("skinz"));
    EXPECT_EQ(store.GetInt("rank", 0), 42);
}

// A store written before values carried sums opens with every value, and gains sums as it saves.
TEST_F(SettingsStoreTest, AStoreWithoutSumsIsUpgradedInPlace) {
    // Builds the older layout by hand: three columns, no place for a sum, and user_version 1. Open
    // must accept it as Opened rather than move it aside.
    RunSql(File(),
           "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
           " WITHOUT ROWID;"
           "PRAGMA application_id = 1146244678; PRAGMA user_version = 1;"
           "INSERT INTO prefs VALUES ('level', 1, 7), ('volume', 2, 0.5), ('name', 3, 'ann');");
    SettingsStore store;
    ASSERT_EQ(store.Open(File()).status, StoreOpenStatus::Opened);
    EXPECT_EQ(store.GetInt("level", 1), 7);
    EXPECT_EQ(store.GetFloat("volume", 1.0f), 0.5f);
    EXPECT_EQ(store.GetString("name"), "ann");
    store.SetInt("level", 8);
    ASSERT_TRUE(store.Save());
    store.Close();
    // The Save above stored level 8 with a sum, so this 9 no longer matches. Before that Save the
    // same edit would have had no sum to contradict it.
    RunSql(File(), "UPDATE prefs SET value = 9 WHERE key = 'level';");
    EXPECT_EQ(store.Open(File()).status, StoreOpenStatus::ReplacedDamaged)
        << "the saved level now carries a sum";
    EXPECT_EQ(store.GetString("name"), "ann");
}

// The damage functions are captureless lambdas, which convert to a plain function pointer. The
// name becomes part of the test's name, so it must be unique and free of spaces and punctuation.
struct DamageCase {
    const char* name;
    void (*damage)(const std::filesystem::path& file);
};

// The store closes on return, so the caller may edit the file directly. The rows include "key1",
// which the damage test later expects to be gone.
void MakeStoreWithRows(const std::filesystem::path& file) {
    SettingsStore store;
    store.Open(file);
    for (int i = 0; i < 50; ++i)
        store.SetString("key" + std::to_string(i), std::string(60, 'v'));
    store.Save();
}

const DamageCase DAMAGE_CASES[] = {
    {"GarbageBytes",
     [](const std::filesystem::path& file) {
         std::string garbage;
         // A fixed formula gives the same bytes on every run: 7, 138, 13 and so on.
         for (int i = 0; i < 5000; ++i)
             garbage.push_back(static_cast<char>((i * 131 + 7) % 256));
         WriteBytes(file, garbage);
     }},
    {"TextFile", [](const std::filesystem::path& file) { WriteBytes(file, "level=7\n"); }},
    {"AnotherProgramsDatabase",
     [](const std::filesystem::path& file) {
         // A sound SQLite file, but not a settings store. It has to be moved aside with its
         // contents intact, not written into.
         RunSql(file,
                "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT);"
                "INSERT INTO notes(body) VALUES('keep me');");
     }},
    {"OurIdWrongColumns",
     [](const std::filesystem::path& file) {
         // Identifier and version are accepted ones, but prefs has no kind column, so Open must
         // look at the table's shape too.
         RunSql(file,
                "CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
                "PRAGMA application_id = 1146244678; PRAGMA user_version = 1;");
     }},
    {"NewerSchemaVersion",
     [](const std::filesystem::path& file) {
         MakeStoreWithRows(file);
         // The rows are sound, yet none are carried over. Should the store's own version ever
         // reach 3, this number must go up, or the file no longer counts as newer.
         RunSql(file, "PRAGMA user_version = 3;");
     }},
    {"CorruptedTablePage",
     [](const std::filesystem::path& file) {
         MakeStoreWithRows(file);  // closed: everything checkpointed into the main file
         // Overwrites bytes 4096 to 8191 and leaves the start of the file alone, so the SQLite
         // header still looks valid and the damage lies further in.
         WriteBytes(file, std::string(4096, '\xA5'), 4096, false);
     }},
};

class SettingsStoreDamageTest : public ::testing::TestWithParam<DamageCase> {
  protected:
    ScratchDir dir_;
    WarningRecorder warnings_;
};

TEST_P(SettingsStoreDamageTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    const std::filesystem::path file = dir_ / "settings.db";
    GetParam().damage(file);
    // Has to be read before Open, which moves the file away and puts a new one in its place.
    const std::string damagedBytes = ReadBytes(file);

    SettingsStore store;
    const auto result = store.Open(file);
    ASSERT_EQ(result.status, StoreOpenStatus::ReplacedDamaged) << result.detail;
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(result.damagedCopy.parent_path(), dir_.Path());
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test; any other name gives npos.
    EXPECT_EQ(result.damagedCopy.filename().string().rfind("settings.db.damaged-", 0), 0u);
    EXPECT_EQ(ReadBytes(result.damagedCopy), damagedBytes) << "the damaged file must be kept";
    ASSERT_EQ(warnings_.lines.size(), 1u);
    EXPECT_NE(warnings_.lines[0].find(result.damagedCopy.string()), std::string::npos)
        << warnings_.lines[0];

    EXPECT_FALSE(store.HasKey("key1"));
    EXPECT_EQ(store.GetInt("level", 1), 1);
    store.SetInt("level", 3);
    ASSERT_TRUE(store.Save());
    store.Close();
    // Opened, not ReplacedDamaged again, shows that the replacement is itself a valid store.
    EXPECT_EQ(store.Open(file).status, StoreOpenStatus::Opened);
    EXPECT_EQ(store.GetInt("level", 1), 3);
}

INSTANTIATE_TEST_SUITE_P(Damage, SettingsStoreDamageTest, ::testing::ValuesIn(DAMAGE_CASES),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// All three copies are compared only after the last round, so a copy overwritten by a later one
// would show the wrong number. The rounds follow each other quickly, so the copies need distinct
// names even then.
TEST_F(SettingsStoreTest, RepeatedDamageNeverOverwritesAnEarlierCopy) {
    std::vector<std::filesystem::path> copies;
    for (int i = 0; i < 3; ++i) {
        // Truncates the healthy replacement left by the previous round, which makes the same path
        // damaged again.
        WriteBytes(File(), "broken " + std::to_string(i));
        SettingsStore store;
        copies.push_back(store.Open(File()).damagedCopy);
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ReadBytes(copies[i]), "broken " + std::to_string(i));
}

TEST_F(SettingsStoreTest, EmptyFileIsANewStoreNotDamage) {
    // SQLite itself treats a file of zero length as a new, empty database.
    WriteBytes(File(), "");
    SettingsStore store;
    EXPECT_EQ(store.Open(File()).status, StoreOpenStatus::Created);
    EXPECT_TRUE(warnings_.lines.empty());
}

TEST_F(SettingsStoreTest, FailedSaveKeepsTheWritesForTheNextSave) {
    SettingsStore store(std::chrono::milliseconds(20));
    store.Open(File());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once without changing anything. It comes after the
    // store's Open, so only the saves run into the lock.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    store.SetInt("diamonds", 250);
    store.SetInt("diamonds-check", 77);
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(warnings_.lines.size(), 1u) << "one warning per run of failures";
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(store.GetInt("diamonds", 0), 250);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // No value is set again after the failures, so both keys can only come from the writes that
    // were kept.
    EXPECT_TRUE(store.Save());
    // A separate store proves that the values are in the file and not merely in the first store's
    // buffer.
    SettingsStore reader;
    reader.Open(File());
    EXPECT_EQ(reader.GetInt("diamonds", 0), 250);
    EXPECT_EQ(reader.GetInt("diamonds-check", 0), 77);
}

}  // namespace
