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
    Event<bool> onValueChanged;
    /// Shown while on (enabled), hidden while off.
    Graphic* graphic = nullptr;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    ToggleGroup* group() const { return group_; }
    void SetGroup(ToggleGroup* group);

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

class ToggleGroup : public Behaviour {
  public:
    bool allowSwitchOff = false;
    const std::vector<Toggle*>& toggles() const { return toggles_; }
    bool AnyTogglesOn() const;

  private:
    friend class Toggle;
    std::vector<Toggle*> toggles_;
};

}  // namespace platform
