#pragma once
// Shared set-up for the game-core tests: a settings store in a scratch folder and a recorder of
// log lines.

#include <string>
#include <vector>

#include "game/core/GameData.h"
#include "game/core/RemoteConfigLoader.h"
#include "platform/base/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/StorageTestSupport.h"

namespace core_test {

/// Gives each test its own settings file (the statics themselves are reset around every test,
/// tests/support/ResetStatics.h).
class CleanGameState {
  public:
    CleanGameState() { platform::PlayerPrefs::ResetForTests(dir_ / "settings.db"); }
    /// The store lets go of the file before its folder goes.
    ~CleanGameState() { platform::PlayerPrefs::ResetForTests(); }
    CleanGameState(const CleanGameState&) = delete;
    CleanGameState& operator=(const CleanGameState&) = delete;

    std::filesystem::path SettingsFile() const { return dir_ / "settings.db"; }
    /// Drops the shared store and opens the file again, as a new process would.
    void Restart() const { platform::PlayerPrefs::ResetForTests(SettingsFile()); }

  private:
    storage_test::ScratchDir dir_;
};

/// Collects the log lines of one level written while it lives, and keeps them off stderr.
class LineRecorder final {
  public:
    explicit LineRecorder(platform::LogLevel level) {
        platform::Log::SetStderrEnabled(false);
        handle_ = platform::Log::AddListener([this, level](const platform::LogEntry& entry) {
            if (entry.level == level)
                lines.push_back(entry.message);
        });
    }
    ~LineRecorder() {
        platform::Log::RemoveListener(handle_);
        platform::Log::SetStderrEnabled(true);
    }
    LineRecorder(const LineRecorder&) = delete;
    LineRecorder& operator=(const LineRecorder&) = delete;

    std::vector<std::string> lines;

  private:
    platform::Log::Handle handle_ = 0;
};

}  // namespace core_test
