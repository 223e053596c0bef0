#pragma once
// The development log console: captures the engine's log into a bounded queue of recent
// messages while the component is enabled, and says what the on-screen panel should show.
// It sits on an object with DevelopmentModeOnly, so release builds capture nothing.
// Capturing is safe from any thread; everything else is main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/diagnostics/FixedSizedQueue.h"
#include "game/diagnostics/LogMessage.h"
#include "platform/base/Log.h"
#include "platform/scene/Component.h"

namespace game {

class LogConsole final : public platform::Behaviour {
  public:
    /// How many messages are kept.
    static constexpr int DEFAULT_LIMIT = 200;

    /// The captured messages, oldest first; live until Clear.
    FixedSizedQueue<LogMessage>::ReadOnlyView Messages() const {
        return queue_->GetReadOnlyCollection();
    }
    /// Forgets every captured message.
    void Clear() { queue_->Clear(); }

    /// The last `count` messages as panel lines, oldest first: "12:03:04.250 W message".
    std::vector<std::string> RecentLines(std::size_t count) const;

    /// Whether the panel is shown; a development build toggles it with a key.
    bool visible = false;
    void Toggle() { visible = !visible; }

    /// One panel line for a message.
    static std::string FormatLine(const LogMessage& message);
    /// The capture's time text for now: local wall-clock time to the millisecond. Only a label
    /// for people reading the panel; nothing times itself by it.
    static std::string NowText();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    // Shared with the log listener, which may still be running on another thread for a moment
    // after the console has removed it.
    std::shared_ptr<FixedSizedQueue<LogMessage>> queue_ =
        std::make_shared<FixedSizedQueue<LogMessage>>();
    platform::Log::Handle listener_ = 0;
};

}  // namespace game
