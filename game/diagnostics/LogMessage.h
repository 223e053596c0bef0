#pragma once
// One captured log message, read-only once made.

#include <string>
#include <utility>

#include "platform/base/Log.h"

namespace game {

/// The kinds of message the log capture tells apart.
enum class LogType { Error, Assert, Warning, Log, Exception };

/// The capture's kind for one of the engine's log levels.
constexpr LogType ToLogType(platform::LogLevel level) {
    switch (level) {
        case platform::LogLevel::Error:
            return LogType::Error;
        case platform::LogLevel::Warning:
            return LogType::Warning;
        case platform::LogLevel::Info:
            break;
    }
    return LogType::Log;
}

class LogMessage final {
  public:
    LogMessage(std::string time, std::string condition, std::string trace, LogType logType)
        : time_(std::move(time)),
          condition_(std::move(condition)),
          trace_(std::move(trace)),
          logType_(logType) {}

    LogType logType() const { return logType_; }
    /// When the message was captured, as the producer formatted it.
    const std::string& Time() const { return time_; }
    /// The message itself.
    const std::string& Condition() const { return condition_; }
    /// The stack trace that came with it (empty when there was none).
    const std::string& Trace() const { return trace_; }

  private:
    std::string time_;
    std::string condition_;
    std::string trace_;
    LogType logType_;
};

}  // namespace game
