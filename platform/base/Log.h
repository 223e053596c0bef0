#pragma once
// The engine's log: three levels, written to stderr and handed to listeners (the game's log
// capture keeps the recent lines). Safe to call from any thread.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace platform {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
};

class Log final {
  public:
    using Listener = std::function<void(const LogEntry&)>;
    using Handle = std::uint64_t;

    static void Write(LogLevel level, std::string_view message);
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    template <class... A>
    static void InfoF(fmt::format_string<A...> f, A&&... a) {
        Info(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void WarningF(fmt::format_string<A...> f, A&&... a) {
        Warning(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void ErrorF(fmt::format_string<A...> f, A&&... a) {
        Error(fmt::format(f, std::forward<A>(a)...));
    }

    /// A short, printable excerpt of untrusted text for a log line: at most `maxBytes` bytes of
    /// it, every byte outside printable ASCII (and the backslash and the double quote) written
    /// as \xNN, and when cut, "..." and the whole length in bytes after it.
    static std::string Excerpt(std::string_view text, std::size_t maxBytes = 48);

    /// Listeners are called on the writing thread, outside the log's lock.
    static Handle AddListener(Listener listener);
    static void RemoveListener(Handle handle);

    /// Lines below this level are not printed to stderr (listeners still get them).
    /// Default: Info. Tests raise it to keep their output quiet.
    static void SetStderrLevel(LogLevel level);
    /// Switches stderr printing off entirely, or back on.
    static void SetStderrEnabled(bool enabled);
};

}  // namespace platform
