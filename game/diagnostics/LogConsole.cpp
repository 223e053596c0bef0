/*
 * Copies engine log entries into a bounded queue while enabled and formats the newest ones as
 * panel lines. The listener stamps each entry with its time on the writing thread; readers work
 * later from a copy of the queue.
 */
#include "game/diagnostics/LogConsole.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>

namespace game {
namespace {

char LetterOf(LogType type) {
    switch (type) {
        case LogType::Error:
            return 'E';
        case LogType::Assert:
            return 'A';
        case LogType::Warning:
            return 'W';
        case LogType::Exception:
            return 'X';
        case LogType::Log:
            break;
    }
    return 'I';
}

}  // namespace

void LogConsole::Awake() {
    // A new queue has a limit of 0, which would trim each entry as soon as it was added.
    queue_->Limit(DEFAULT_LIMIT);
}

void LogConsole::OnEnable() {
    // The listener runs on whichever thread writes the line; it touches only the queue.
    listener_ = platform::Log::AddListener([queue = queue_](const platform::LogEntry& entry) {
        queue->Enqueue(LogMessage(NowText(), entry.message, {}, ToLogType(entry.level)));
    });
}

void LogConsole::OnDisable() {
    platform::Log::RemoveListener(listener_);
    listener_ = 0;
}

std::vector<std::string> LogConsole::RecentLines(std::size_t count) const {
    // A copy, so the size stays fixed below while other threads go on logging.
    const std::vector<LogMessage> all = queue_->GetReadOnlyCollection().ToVector();
    // With 200 messages and a count of 50 this starts at 150; the comparison keeps the unsigned
    // subtraction from wrapping when fewer are held.
    const std::size_t first = all.size() > count ? all.size() - count : 0;
    std::vector<std::string> lines;
    lines.reserve(all.size() - first);
    for (std::size_t i = first; i < all.size(); ++i)
        lines.push_back(FormatLine(all[i]));
    return lines;
}

std::string LogConsole::FormatLine(const LogMessage& message) {
    return fmt::format("{} {} {}", message.Time(), LetterOf(message.logType()),
                       message.Condition());
}

std::string LogConsole::NowText() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    return fmt::format("{:02}:{:02}:{:02}.{:03}", local.tm_hour, local.tm_min, local.tm_sec,
                       millis);
}

}  // namespace game
