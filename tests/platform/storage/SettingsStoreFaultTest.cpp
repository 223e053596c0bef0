// The store file under faults that are not damage (a full disk, missing permissions, a
// read-only folder, a lock held by another program, a missing folder) and under damage that
// only the full integrity check or reading a save back can see. Each case runs in a child
// process, so that it can give up root (file permissions mean nothing to root) or limit the
// size of the files it may write, and then get back what it gave up.

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/storage/SettingsStore.h"
#include "tests/support/StorageTestSupport.h"

namespace {

using platform::SettingsStore;
using platform::StoreOpenStatus;
using storage_test::ScratchDir;
using storage_test::WarningRecorder;
namespace fs = std::filesystem;

constexpr uid_t NOBODY = 65534;

void SaveProgress(const fs::path& file, int level) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(file).IsPersistent());
    store.SetInt("level", level);
    store.SetInt("rank", 42);
    store.SetString("skinsUnlocked", "{\"ToWrap\":[0,3]}");
    ASSERT_TRUE(store.Save());
}

int SavedLevel(const fs::path& file) {
    SettingsStore store;
    store.Open(file);
    return store.GetInt("level", 1);
}

std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// File permissions only hold for a process that is not root; root gives them up for a while.
void GiveUpRoot() {
    if (geteuid() == 0) {
        EXPECT_EQ(setegid(NOBODY), 0);
        EXPECT_EQ(seteuid(NOBODY), 0);
    }
}
void BackToRoot() {
    if (getuid() == 0) {
        EXPECT_EQ(seteuid(0), 0);
        EXPECT_EQ(setegid(0), 0);
    }
}

// What the child saw, sent back to the test through a pipe.
struct Outcome {
    int status = -1;
    bool persistent = false;
    int levelAtOpen = 0;
    bool savedWhileFaulty = false;
    bool savedAfter = false;
    int levelAfter = 0;
    int warnings = 0;
    char firstWarning[600] = {};
};

struct Fault {
    fs::path dir;
    fs::path file;
    sqlite3* locker = nullptr;
};

struct FaultCase {
    const char* name;
    const char* fileName;
    void (*prepare)(Fault& f);  // in the test process
    void (*inject)(Fault& f);   // in the child, before the store opens
    void (*clear)(Fault& f);    // in the child, after the first save
    StoreOpenStatus status;
    int levelAtOpen;
    bool savedWhileFaulty;
    int levelAfter;  // in the store and in the file once the fault is gone
    bool movedAside;
};

void Permissions(const fs::path& path, fs::perms perms) {
    std::error_code ec;
    fs::permissions(path, perms, ec);
    EXPECT_FALSE(ec) << path << ": " << ec.message();
}

void Level7(Fault& f) {
    SaveProgress(f.file, 7);
    Permissions(f.dir, fs::perms::all);
}

void Nothing(Fault&) {}

void AllowEverything(Fault& f) {
    BackToRoot();
    Permissions(f.dir, fs::perms::all);
    Permissions(f.file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read);
}

const FaultCase FAULT_CASES[] = {
    {"FullDisk", "settings.db", Level7,
     [](Fault&) {
         // Every write that would grow a file fails, as on a full disk.
         std::signal(SIGXFSZ, SIG_IGN);
         rlimit limit{};
         getrlimit(RLIMIT_FSIZE, &limit);
         limit.rlim_cur = 0;
         EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
     },
     [](Fault&) {
         rlimit limit{};
         getrlimit(RLIMIT_FSIZE, &limit);
         limit.rlim_cur = limit.rlim_max;
         EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
     },
     StoreOpenStatus::NotSaving, 7, false, 8, false},
    {"PermissionDenied", "settings.db",
     [](Fault& f) {
         Level7(f);
         Permissions(f.file, fs::perms::none);
     },
     [](Fault&) { GiveUpRoot(); }, AllowEverything,
     // Nothing could be read, so the saved level 7 stays rather than the 8 reached from 1.
     StoreOpenStatus::NotSaving, 1, false, 7, false},
    {"ReadOnlyFolder", "settings.db",
     [](Fault& f) {
         Level7(f);
         Permissions(f.dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
     },
     [](Fault&) { GiveUpRoot(); }, AllowEverything, StoreOpenStatus::NotSaving, 7, false, 8, false},
    {"ReadOnlyFile", "settings.db",
     [](Fault& f) {
         Level7(f);
         Permissions(f.file,
                     fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
     },
     [](Fault&) { GiveUpRoot(); }, AllowEverything, StoreOpenStatus::NotSaving, 7, false, 8, false},
    {"LockedByAnotherProgram", "settings.db", Level7,
     [](Fault& f) {
         ASSERT_EQ(sqlite3_open(f.file.c_str(), &f.locker), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(f.locker,
                                "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE;"
                                " INSERT INTO prefs(key, kind, value) VALUES('other', 1, 1);",
                                nullptr, nullptr, nullptr),
                   SQLITE_OK);
     },
     [](Fault& f) {
         sqlite3_exec(f.locker, "COMMIT", nullptr, nullptr, nullptr);
         sqlite3_close(f.locker);
     },
     StoreOpenStatus::NotSaving, 1, false, 7, false},
    {"MissingFolder", "missing/settings.db", Nothing, Nothing,
     [](Fault& f) { fs::create_directory(f.file.parent_path()); }, StoreOpenStatus::NotSaving, 1,
     false, 8, false},
    {"OneByteOutOfKeyOrder", "settings.db",
     [](Fault& f) {
         Level7(f);
         // "rank" becomes "aank": the file's pages stay sound, but one row now sorts before
         // the rows stored ahead of it.
         std::fstream io(f.file, std::ios::binary | std::ios::in | std::ios::out);
         const std::string bytes{std::istreambuf_iterator<char>(io), {}};
         const std::size_t at = bytes.find("rank");
         ASSERT_NE(at, std::string::npos);
         io.seekp(static_cast<std::streamoff>(at));
         io.put('a');
     },
     Nothing, Nothing, StoreOpenStatus::ReplacedDamaged, 7, true, 8, true},
};

class SettingsStoreFaultTest : public ::testing::TestWithParam<FaultCase> {
  protected:
    ScratchDir dir_;
};

TEST_P(SettingsStoreFaultTest, OnlyDamageMovesTheFileAndProgressIsKept) {
    const FaultCase& c = GetParam();
    Fault fault{dir_.Path(), dir_.Path() / c.fileName};
    c.prepare(fault);
    ASSERT_FALSE(HasFatalFailure());
    const std::set<std::string> before = Names(dir_.Path());

    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(channel[0]);
        Outcome out;
        {
            WarningRecorder warnings;
            c.inject(fault);
            SettingsStore store(std::chrono::milliseconds(20));
            const platform::StoreOpenResult result = store.Open(fault.file);
            out.status = static_cast<int>(result.status);
            out.persistent = result.IsPersistent() && store.IsPersistent();
            out.levelAtOpen = store.GetInt("level", 1);
            store.SetInt("level", 8);
            out.savedWhileFaulty = store.Save();
            c.clear(fault);
            out.savedAfter = store.Save();
            out.levelAfter = store.GetInt("level", 1);
            out.warnings = static_cast<int>(warnings.lines.size());
            if (!warnings.lines.empty()) {
                std::strncpy(out.firstWarning, warnings.lines[0].c_str(),
                             sizeof out.firstWarning - 1);
            }
        }
        const bool sent = write(channel[1], &out, sizeof out) == sizeof out;
        _exit(sent && !::testing::Test::HasFailure() ? 0 : 1);
    }
    close(channel[1]);
    Outcome out;
    const bool received = read(channel[0], &out, sizeof out) == sizeof out;
    close(channel[0]);
    int code = -1;
    waitpid(child, &code, 0);
    ASSERT_TRUE(received);
    EXPECT_EQ(code, 0) << "the child's own checks failed";

    SCOPED_TRACE(out.firstWarning);
    EXPECT_EQ(out.status, static_cast<int>(c.status));
    EXPECT_EQ(out.persistent, c.movedAside) << "only a store on a writable file says it persists";
    EXPECT_EQ(out.levelAtOpen, c.levelAtOpen) << "progress read at start";
    EXPECT_EQ(out.savedWhileFaulty, c.savedWhileFaulty);
    EXPECT_TRUE(out.savedAfter) << "saving works once the fault is gone";
    EXPECT_EQ(out.levelAfter, c.levelAfter);
    EXPECT_EQ(out.warnings, 1) << "one line says what happened";
    EXPECT_NE(std::string(out.firstWarning)
                  .find(c.movedAside ? "was damaged" : "progress cannot be saved now"),
              std::string::npos);

    // The store file keeps its place; nothing but its own companions appears beside it.
    int damagedCopies = 0;
    for (const std::string& name : Names(fault.file.parent_path())) {
        const bool copy = name.find(".damaged-") != std::string::npos;
        if (copy && !name.ends_with("-wal") && !name.ends_with("-shm"))
            ++damagedCopies;
        if (!copy) {
            EXPECT_TRUE(before.count(name) || name.starts_with("settings.db")) << name;
        }
    }
    EXPECT_EQ(damagedCopies, c.movedAside ? 1 : 0);
    EXPECT_EQ(SavedLevel(fault.file), c.levelAfter);
}

INSTANTIATE_TEST_SUITE_P(Faults, SettingsStoreFaultTest, ::testing::ValuesIn(FAULT_CASES),
                         [](const auto& param) { return std::string(param.param.name); });

// A file that passes every check at open but drops a write: the save is read back, the file
// is treated as damaged, and the batch lands in a new file with the rest of the progress.
TEST(SettingsStoreReadBack, AWriteThatDoesNotStickReplacesTheFile) {
    ScratchDir dir;
    WarningRecorder warnings;
    const fs::path file = dir / "settings.db";
    SaveProgress(file, 7);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TRIGGER drop_level AFTER INSERT ON prefs"
                           " WHEN NEW.key = 'level' BEGIN DELETE FROM prefs WHERE key = 'level';"
                           " END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);

    SettingsStore store;
    ASSERT_EQ(store.Open(file).status, StoreOpenStatus::Opened);
    store.SetInt("level", 8);
    EXPECT_TRUE(store.Save());
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_NE(warnings.lines[0].find("does not read back"), std::string::npos) << warnings.lines[0];
    store.Close();

    EXPECT_EQ(SavedLevel(file), 8);
    SettingsStore reopened;
    reopened.Open(file);
    EXPECT_EQ(reopened.GetInt("rank", 0), 42);
    EXPECT_EQ(reopened.GetString("skinsUnlocked"), "{\"ToWrap\":[0,3]}");
    reopened.SetInt("level", 9);
    EXPECT_TRUE(reopened.Save());
    EXPECT_EQ(warnings.lines.size(), 1u);
}

}  // namespace
