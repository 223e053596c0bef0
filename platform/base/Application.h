#pragma once
// Process-wide facts and switches: the data folder, the target frame rate, quitting.

#include <filesystem>
#include <string>

namespace platform {

class Application final {
  public:
    /// Folder for saved progress and reports: --data-dir, else $XDG_DATA_HOME/drainfall, else
    /// ~/.local/share/drainfall. Created on first use.
    static const std::filesystem::path& DataDir();
    static void SetDataDir(std::filesystem::path dir);

    /// Frames per second the run loop aims for; -1 means the display's rate (vsync).
    static int targetFrameRate;

    /// True in development builds (the debug panel and development-only objects).
    static bool IsDevelopmentBuild();

    static void Quit() { quitRequested_ = true; }
    static bool QuitRequested() { return quitRequested_; }
    static void ResetForTests();

    /// Whether the window has the focus.
    static bool isFocused;

  private:
    static inline bool quitRequested_ = false;
};

}  // namespace platform
