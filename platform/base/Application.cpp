/*
 * Keeps the data folder in one function-local static. SetDataDir overwrites it, and DataDir fills
 * it from the environment only while it is still empty, so a folder set by the caller wins over
 * the default.
 */
#include "platform/base/Application.h"

#include <cstdlib>
#include <system_error>

namespace platform {
namespace {

std::filesystem::path& DataDirStorage() {
    static std::filesystem::path dir;
    return dir;
}

std::filesystem::path DefaultDataDir() {
    // A variable that is set but empty counts as unset, so the search moves on to HOME and then to
    // the temp folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "drainfall";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "drainfall";
    }
    return std::filesystem::temp_directory_path() / "drainfall";
}

}  // namespace

int Application::targetFrameRate = -1;
bool Application::isFocused = true;

const std::filesystem::path& Application::DataDir() {
    auto& dir = DataDirStorage();
    if (dir.empty())
        dir = DefaultDataDir();
    // With an error_code a failed creation doesn't throw, and the path is returned either way.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

void Application::SetDataDir(std::filesystem::path dir) {
    DataDirStorage() = std::move(dir);
}

bool Application::IsDevelopmentBuild() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

void Application::ResetForTests() {
    quitRequested_ = false;
    targetFrameRate = -1;
    isFocused = true;
}

}  // namespace platform
