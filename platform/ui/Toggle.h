#pragma once
// An on/off switch: a click flips isOn and raises onValueChanged; its graphic (a check mark)
// shows only while on. SetIsOnWithoutNotify sets the state and the graphic without raising the
// event (screens that show a saved setting). Toggles in a ToggleGroup are exclusive: switching
// one on switches the others off, and, unless allowSwitchOff, the one that is on stays on.

#include <vector>

#include "platform/base/Event.h"
#include "platform/ui/Selectable.h"

namespace platform {

class ToggleGroup;

class Toggle : public Selectable {
  public:
    /// Raised with the new state whenever isOn changes, except through SetIsOnWithoutNotify.
    Event<bool> onValueChanged;
    /// Shown while on (enabled), hidden while off.
    Graphic* graphic = nullptr;

    bool isOn() const { return isOn_; }
    /// Sets the state; a change raises onValueChanged (and switches the group's others off).
    void SetIsOn(bool on);
    /// The same without raising any onValueChanged (this toggle's or the others').
    void SetIsOnWithoutNotify(bool on);

    /// The exclusive group it belongs to, or nullptr.
    ToggleGroup* group() const { return group_; }
    /// Moves it into `group` (nullptr: none); joining while on switches the group's others off.
    void SetGroup(ToggleGroup* group);

    /// Flips the state while active, enabled and interactable (see the group rule above).
    void OnPointerClick(PointerEventData& e) override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void Set(bool on, bool notify);
    void UpdateGraphic();

    bool isOn_ = false;
    ToggleGroup* group_ = nullptr;
};

/// Makes its toggles exclusive: at most one is on.
class ToggleGroup : public Behaviour {
  public:
    /// True: a click may switch off the toggle that is on, leaving none on.
    bool allowSwitchOff = false;
    /// The toggles in the group, in the order they joined.
    const std::vector<Toggle*>& toggles() const { return toggles_; }
    /// Whether one of its toggles is on.
    bool AnyTogglesOn() const;

  private:
    friend class Toggle;
    std::vector<Toggle*> toggles_;
};

}  // namespace platform
