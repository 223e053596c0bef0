/*
 * Keeps the pressed state of a control and turns it into a tint. Pointer events only set flags;
 * whether the control may react is worked out from the groups above on each call, so the next
 * ApplyTint picks up a change there.
 */
#include "platform/ui/Selectable.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace platform {

void Selectable::Awake() {
    if (!targetGraphic)
        targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    // A control disabled during a press must not come back looking pressed.
    pressed_ = inside_ = false;
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    if (!interactable)
        return false;
    for (const GameObject* g = gameObject(); g; g = g->parentObject()) {
        bool stop = false;
        for (CanvasGroup* group : g->GetComponents<CanvasGroup>()) {
            if (!group->enabled())
                continue;
            if (!group->interactable)
                return false;
            // Takes effect only after this object's other groups are checked, since any of them
            // may still refuse.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop)
            break;
    }
    return true;
}

void Selectable::ApplyTint() {
    if (!targetGraphic)
        return;
    targetGraphic->SetTint(!IsInteractable() ? disabledColor
                           : IsPressed()     ? pressedColor
                                             : normalColor);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable())
        return;
    pressed_ = inside_ = true;
    EventSystem::current().SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
}

}  // namespace platform
