#pragma once
// A push button: onClick is raised when a finger that pressed it is lifted over it (not after
// the press turned into a scroll drag), and only while the button is interactable.

#include "platform/base/Event.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Button : public Selectable {
  public:
    /// Raised on every click, on the main thread during the frame's input.
    Event<> onClick;

    /// The event system's click: raises onClick while active, enabled and interactable.
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace platform
