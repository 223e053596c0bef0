#pragma once
// Base of the controls a finger presses (buttons, toggles). A control reacts only while it is
// interactable and every canvas group above it is too. While pressed with the finger over it,
// it shows so: its target graphic takes the pressed tint and its drawing shrinks a little.

#include "platform/base/Color.h"
#include "platform/scene/Component.h"
#include "platform/ui/EventSystem.h"

namespace platform {

class Graphic;

class Selectable : public Behaviour, public PointerHandler {
  public:
    /// The control's own switch; the canvas groups above have a say too (IsInteractable).
    bool interactable = true;
    /// The graphic that takes the tints; the graphic on the same object when not set.
    Graphic* targetGraphic = nullptr;
    /// The tints of the target graphic at rest, while pressed, and while not interactable.
    Color normalColor = Color::White();
    Color pressedColor = Color::Hex(0xc8c8c8);
    Color disabledColor = Color::Hex(0xc8c8c8, 0.5f);
    /// How much of its size the control keeps while held.
    float pressedScale = 0.95f;

    /// Interactable here and in every canvas group above.
    bool IsInteractable() const;
    /// Pressed by a finger that is over it now.
    bool IsPressed() const { return pressed_ && inside_ && IsInteractable(); }
    /// Puts the current tint on the target graphic (the canvas system calls it before drawing).
    void ApplyTint();

    bool HandlesPress() const override { return true; }
    /// Pressed (and selected in the event system) when interactable.
    void OnPointerDown(PointerEventData& e) override;
    /// No longer pressed.
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerInside(bool inside) override { inside_ = inside; }

  protected:
    void Awake() override;
    void OnDisable() override;

  private:
    bool pressed_ = false;
    bool inside_ = false;
};

}  // namespace platform
