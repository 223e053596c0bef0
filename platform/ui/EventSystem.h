#pragma once
// Touches meeting the interface. Every frame, right after input polling, the event system casts
// each finger's position into the canvases (topmost canvas and topmost element first; canvas
// groups that do not block raycasts, elements with raycastTarget off and clipped-away parts are
// skipped) and sends the presses, releases, clicks and drags to the controls under it:
//   down    the control under the finger (the nearest one up the tree) is pressed; a selectable
//           control becomes the selected object, a touch elsewhere clears the selection;
//   drag    once the finger has moved dragThreshold pixels, the nearest scroll view up the tree
//           starts dragging and the press can no longer become a click;
//   up      the pressed control is released, and clicked when the finger is still over it.
// It also answers whether a finger is over an interface element.

#include <map>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene/Engine.h"

namespace platform {

class Graphic;
struct Touch;

/// What a control learns about the finger that presses or drags it.
struct PointerEventData {
    int fingerId = 0;
    /// Where the finger is now, in screen pixels (origin bottom-left, y up).
    glm::vec2 position{0.0f};
    /// Where it went down.
    glm::vec2 pressPosition{0.0f};
    /// Its movement since the last frame, in pixels.
    glm::vec2 delta{0.0f};
    /// The topmost element under the finger now, or nullptr.
    GameObject* pointerEnter = nullptr;
    /// False once the press has turned into a drag: lifting the finger will not click.
    bool eligibleForClick = true;
    /// True between OnBeginDrag and OnEndDrag.
    bool dragging = false;
};

/// Implemented by components that react to fingers (buttons, toggles, scroll views).
/// The event system calls these during the frame's input, on the main thread.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    /// Whether the control takes presses (down, up, click, inside).
    virtual bool HandlesPress() const { return false; }
    /// Whether the control takes drags (begin, drag, end).
    virtual bool HandlesDrag() const { return false; }
    /// A finger went down on the control.
    virtual void OnPointerDown(PointerEventData&) {}
    /// The finger that pressed the control went up (or was cancelled), wherever it is.
    virtual void OnPointerUp(PointerEventData&) {}
    /// The finger that pressed the control went up over it, and the press never became a drag.
    virtual void OnPointerClick(PointerEventData&) {}
    /// The pressing finger moved onto or off the control.
    virtual void OnPointerInside(bool /*inside*/) {}
    /// A finger that went down on or inside the control moved dragThreshold pixels from there.
    virtual void OnBeginDrag(PointerEventData&) {}
    /// Every frame the dragging finger moves.
    virtual void OnDrag(PointerEventData&) {}
    /// The dragging finger went up or was cancelled.
    virtual void OnEndDrag(PointerEventData&) {}
};

/// An element found under a screen point: the graphic hit and its object.
struct RaycastHit {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
};

class EventSystem final : public EngineSystem {
  public:
    /// The engine's event system (made on first use).
    static EventSystem& current();

    /// Pixels a finger must move before a press becomes a drag.
    float dragThreshold = 10.0f;

    /// Every element under the screen point, topmost first (the canvases are laid out first).
    std::vector<RaycastHit> RaycastAll(glm::vec2 screenPosition) const;
    /// Whether the finger (this frame's touch) is over an interface element.
    bool IsPointerOverGameObject(int fingerId) const;
    /// The same for the mouse, which is finger 0.
    bool IsPointerOverGameObject() const { return IsPointerOverGameObject(0); }
    /// The topmost element under the finger this frame, or nullptr.
    GameObject* GetPointerOver(int fingerId) const;
    /// The fingers over `element` or one of its children this frame.
    std::vector<int> FingersOver(const GameObject* element) const;

    /// The control pressed last, until a touch lands elsewhere (nullptr once it is destroyed).
    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* selected) { selected_ = selected; }

    /// Right after the canvases are laid out (-950).
    int Order() const override { return -900; }
    /// Sends this frame's touches to the controls under them.
    void PreFrame() override;
    /// Forgets every finger and the selection.
    void SceneUnloaded() override;

  private:
    struct Pointer {
        PointerEventData data;
        Ref<GameObject> over;
        Ref<Component> press;  // a component that is also a PointerHandler
        Ref<Component> drag;
        bool inside = false;
        bool seen = false;
    };
    void Process(const Touch& touch);

    std::map<int, Pointer> pointers_;
    Ref<GameObject> selected_;
};

}  // namespace platform
