/*
 * Holds an on/off state, mirrors it in a graphic and keeps a group down to one toggle that is on.
 * Clicks and setters go through Set, while SetGroup applies the same exclusion when a toggle
 * joins.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>

#include "platform/ui/Graphic.h"

namespace platform {

void Toggle::Awake() {
    Selectable::Awake();
    UpdateGraphic();
}

void Toggle::OnDestroy() {
    // Leaves the group so that its list does not keep a pointer to a destroyed toggle.
    SetGroup(nullptr);
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
    if (group_)
        std::erase(group_->toggles_, this);
    group_ = newGroup;
    if (group_) {
        group_->toggles_.push_back(this);
        if (isOn_)
            for (Toggle* other : group_->toggles_)
                if (other != this && other->isOn_) {
                    // Written directly, not through Set, because the group needs no second pass
                    // for a toggle going off.
                    other->isOn_ = false;
                    other->UpdateGraphic();
                    other->onValueChanged.Invoke(false);
                }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_)
        return;
    // Stored before any event is raised, so handlers already read the new state; the others'
    // events come before this toggle's own.
    isOn_ = on;
    UpdateGraphic();
    if (on && group_)
        for (Toggle* other : group_->toggles_)
            if (other != this && other->isOn_) {
                other->isOn_ = false;
                other->UpdateGraphic();
                if (notify)
                    other->onValueChanged.Invoke(false);
            }
    if (notify)
        onValueChanged.Invoke(isOn_);
}

void Toggle::UpdateGraphic() {
    if (graphic)
        graphic->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable())
        return;
    if (isOn_ && group_ && !group_->allowSwitchOff)
        return;  // in an exclusive group the one that is on stays on
    SetIsOn(!isOn_);
}

}  // namespace platform
