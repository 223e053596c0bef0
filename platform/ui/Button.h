#pragma once
// A push button: onClick is raised when a finger that pressed it is lifted over it (not after
// the press turned into a scroll drag), and only while the button is interactable.

#include "platform/base/Event.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Button : public Selectable {
  public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace platform
