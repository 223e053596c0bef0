#pragma once
// The on-screen face of the development log console: a dark panel over the top of the screen
// with the most recent log lines. Backquote or F1 shows and hides it. It lives beside the
// LogConsole (on the development-only object), so release builds never show it.

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace platform {
class Canvas;
class Text;
}  // namespace platform

namespace game {

class LogConsole;

class LogConsolePanel final : public platform::Behaviour {
  public:
    /// How many lines the panel shows.
    static constexpr int LINES = 18;

  protected:
    void Start() override;
    void Update() override;

  private:
    void Refresh();

    platform::Ref<LogConsole> console_;
    platform::Ref<platform::Canvas> canvas_;
    platform::Ref<platform::Text> text_;
    bool shown_ = false;
};

}  // namespace game
