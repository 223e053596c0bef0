/*
 * Turns the event system's clicks into onClick.
 */
#include "platform/ui/Button.h"

namespace platform {

void Button::OnPointerClick(PointerEventData&) {
    // Interactability may have changed since the press.
    if (isActiveAndEnabled() && IsInteractable())
        onClick.Invoke();
}

}  // namespace platform
