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
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f};
    GameObject* pointerEnter = nullptr;
    bool eligibleForClick = true;
    bool dragging = false;
};

/// Implemented by components that react to fingers (buttons, toggles, scroll views).
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual bool HandlesPress() const { return false; }
    virtual bool HandlesDrag() const { return false; }
    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    /// The pressing finger moved onto or off the control.
    virtual void OnPointerInside(bool /*inside*/) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
};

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

    /// Every element under the screen point, topmost first.
    std::vector<RaycastHit> RaycastAll(glm::vec2 screenPosition) const;
    /// Whether the finger (this frame's touch) is over an interface element.
    bool IsPointerOverGameObject(int fingerId) const;
    /// The same for the mouse, which is finger 0.
    bool IsPointerOverGameObject() const { return IsPointerOverGameObject(0); }
    /// The topmost element under the finger this frame, or nullptr.
    GameObject* GetPointerOver(int fingerId) const;
    /// The fingers over `element` or one of its children this frame.
    std::vector<int> FingersOver(const GameObject* element) const;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* selected) { selected_ = selected; }

    int Order() const override { return -900; }
    void PreFrame() override;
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
