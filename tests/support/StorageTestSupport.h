#pragma once
// Helpers for the storage tests: a scratch folder per test and a recorder of warning lines.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/base/Log.h"

namespace storage_test {

/// A fresh folder under the system temp folder, removed with everything in it.
class ScratchDir final {
  public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "drainfall-storage-XXXXXX");
        if (char* made = mkdtemp(pattern.data()))
            path_ = made;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const char* name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

/// Collects the warning lines logged while it lives, and keeps them off stderr.
class WarningRecorder final {
  public:
    WarningRecorder() {
        platform::Log::SetStderrLevel(platform::LogLevel::Error);
        handle_ = platform::Log::AddListener([this](const platform::LogEntry& entry) {
            if (entry.level == platform::LogLevel::Warning)
                lines.push_back(entry.message);
        });
    }
    ~WarningRecorder() {
        platform::Log::RemoveListener(handle_);
        platform::Log::SetStderrLevel(platform::LogLevel::Info);
    }
    WarningRecorder(const WarningRecorder&) = delete;
    WarningRecorder& operator=(const WarningRecorder&) = delete;

    std::vector<std::string> lines;

  private:
    platform::Log::Handle handle_ = 0;
};

}  // namespace storage_test
