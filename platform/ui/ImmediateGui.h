#pragma once
// The immediate-mode interface pass, for development panels. A component adds a callback while
// it is enabled; once a frame, after LateUpdate, the pass calls every callback in the order they
// were added, and the GUI calls they make both draw and answer touches there and then: a button
// returns true in the pass of the frame in which a finger that went down on it is lifted over it.
// Rectangles of GUI calls are in screen pixels from the top-left corner with y down, as panels
// are laid out; what the pass draws goes over every canvas, and it does not hide touches from
// the canvases or the game.

#include <functional>
#include <string_view>

#include "platform/base/Event.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiDraw.h"

namespace platform {

/// Made by the first Add; one per engine.
class ImmediateGui final : public EngineSystem {
  public:
    /// Draws after the canvases (-950), before the renderer (1000).
    int Order() const override { return 500; }
    /// Runs the pass.
    void LateFrame() override;
    /// Submits what the pass drew.
    void Render() override;

    /// Adds a callback of the pass under `owner` (a component, in its OnEnable).
    static void Add(const void* owner, std::function<void()> onGui);
    /// Removes every callback of `owner` (in its OnDisable).
    static void Remove(const void* owner);
    /// What the last pass drew, in screen pixels (origin bottom-left); empty without a pass.
    static const UiDrawList& LastPass();

    /// The pass running now, or nullptr outside it.
    static ImmediateGui* Current() { return current_; }
    /// Adds to the drawing of the running pass.
    void Draw(UiDrawCommand command) { drawn_.Add(std::move(command)); }

  private:
    Event<> onGui_;
    UiDrawList drawn_;
    static inline ImmediateGui* current_ = nullptr;
};

/// The controls a callback of the pass can draw (they do nothing outside the pass).
namespace GUI {

/// A push button filling `rect` (pixels from the top-left, y down) with a centred caption; true
/// in the frame it is pressed.
bool Button(Rect rect, std::string_view caption);

}  // namespace GUI

}  // namespace platform
