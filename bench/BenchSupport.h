#pragma once
// What the game's benchmarks share around the scene they measure: a scratch data folder for the
// settings the start-up reads, and the quiet services (no log on stderr, no rumble, the fake
// publisher).

#include <filesystem>
#include <memory>
#include <string>

#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/services/FakePublisherSdk.h"
#include "platform/services/Haptics.h"
#include "platform/services/PublisherSdk.h"

namespace bench {

/// A fresh data folder under the system's temporary one, named for the benchmark, set as the
/// game's; removed again when it goes.
class ScratchDataDir {
  public:
    explicit ScratchDataDir(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / name) {
        std::filesystem::remove_all(path_);
        platform::Application::SetDataDir(path_.string());
    }
    ~ScratchDataDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;

  private:
    std::filesystem::path path_;
};

/// No log on stderr, no rumble, and the fake publisher playing `script`.
inline void QuietServices(platform::FakePublisherSdk::Script script = {}) {
    platform::Log::SetStderrEnabled(false);
    platform::Haptics::SetRumbleEnabled(false);
    platform::PublisherSdk::SetInstance(std::make_shared<platform::FakePublisherSdk>(script));
}

}  // namespace bench
