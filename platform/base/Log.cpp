/*
 * Prints each message to stderr if its level passes the filter, then hands it to the listeners
 * whatever the filter says. All state sits in one function-local static: the mutex guards the
 * listener list and the handle counter, while the two stderr settings are atomics read without it.
 */
#include "platform/base/Log.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {
namespace {

struct LogState {
    std::mutex mutex;
    // Shared ownership keeps a listener alive while Write is calling it, even if it is removed in
    // the meantime.
    std::vector<std::pair<Log::Handle, std::shared_ptr<Log::Listener>>> listeners;
    Log::Handle nextHandle = 1;
    std::atomic<int> stderrLevel{0};
    std::atomic<bool> stderrEnabled{true};
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    if (s.stderrEnabled.load() && static_cast<int>(level) >= s.stderrLevel.load()) {
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
    // The pointers are copied under the lock and called after it is released, so a listener can
    // itself log or add and remove listeners without deadlocking. One removed during a write may
    // still receive that entry.
    std::vector<std::shared_ptr<Listener>> snapshot;
    {
        std::lock_guard lock(s.mutex);
        snapshot.reserve(s.listeners.size());
        for (auto& [handle, fn] : s.listeners)
            snapshot.push_back(fn);
    }
    if (snapshot.empty())
        return;
    LogEntry entry{level, std::string(message)};
    for (auto& fn : snapshot)
        (*fn)(entry);
}

std::string Log::Excerpt(std::string_view text, std::size_t maxBytes) {
    const std::string_view shown = text.substr(0, maxBytes);
    std::string out;
    out.reserve(shown.size() + 16);
    for (const char c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        // The unsigned copy matters where char is signed, as bytes from 0x80 up would compare as
        // negative. Escaping the backslash keeps a literal \x0A in the text distinct from an
        // escaped newline.
        if (byte < 0x20 || byte >= 0x7f || c == '\\' || c == '"') {
            out += fmt::format("\\x{:02X}", byte);
        } else {
            out += c;
        }
    }
    // The figure is the full length, not the part cut off: 60 bytes with a limit of 48 ends in
    // "... (60 bytes)".
    if (shown.size() < text.size())
        out += fmt::format("... ({} bytes)", text.size());
    return out;
}

Log::Handle Log::AddListener(Listener listener) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    Handle h = s.nextHandle++;
    s.listeners.emplace_back(h, std::make_shared<Listener>(std::move(listener)));
    return h;
}

void Log::RemoveListener(Handle handle) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [&](auto& e) { return e.first == handle; });
}

void Log::SetStderrLevel(LogLevel level) {
    State().stderrLevel = static_cast<int>(level);
}
void Log::SetStderrEnabled(bool enabled) {
    State().stderrEnabled = enabled;
}

}  // namespace platform
