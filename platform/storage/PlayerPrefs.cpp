/*
 * Forwards static settings calls to one process-wide SettingsStore. Reads, writes and Save() go
 * through Store(), which opens the default file if nothing was opened before; Open() and
 * ResetForTests() set the flag themselves, so a file they choose first stays in use.
 */
#include "platform/storage/PlayerPrefs.h"

#include "platform/base/Application.h"

namespace platform {
namespace {

struct Shared {
    SettingsStore store;
    // Records that an open was attempted, not that it succeeded.
    bool opened = false;
};

Shared& State() {
    // Built on the first call, so static initializers elsewhere can use it too; buffered writes
    // not saved by exit are dropped.
    static Shared shared;
    return shared;
}

}  // namespace

StoreOpenResult PlayerPrefs::Open() {
    return Open(DefaultFile());
}

StoreOpenResult PlayerPrefs::Open(const std::filesystem::path& file) {
    Shared& shared = State();
    // Set even if opening fails: the store then plays on from memory and retries the file at
    // Save(), so Store() must not reopen it and drop buffered writes.
    shared.opened = true;
    return shared.store.Open(file);
}

std::filesystem::path PlayerPrefs::DefaultFile() {
    return Application::DataDir() / "settings.db";
}

SettingsStore& PlayerPrefs::Store() {
    Shared& shared = State();
    if (!shared.opened)
        Open();
    return shared.store;
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    return Store().GetInt(key, defaultValue);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    Store().SetInt(key, value);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}

void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}

bool PlayerPrefs::Save() {
    return Store().Save();
}

void PlayerPrefs::ResetForTests(const std::optional<std::filesystem::path>& file) {
    Shared& shared = State();
    // Keeps a later Store() call from opening the default file.
    shared.opened = true;
    if (file) {
        shared.store.Open(*file);
    } else {
        shared.store.OpenInMemory();
    }
}

}  // namespace platform
