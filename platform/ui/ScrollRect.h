#pragma once
// A scroll view: a finger drags `content` (a child of `viewport`) up and down inside the
// viewport, which clips it. Released, the content keeps its speed and slows down (inertia);
// pulled past an end it stretches with growing resistance and springs back (elastic).
// verticalNormalizedPosition is 1 with the content's top at the viewport's top and 0 with its
// bottom at the viewport's bottom.

#include <glm/vec2.hpp>

#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/ui/EventSystem.h"

namespace platform {

class RectTransform;

class ScrollRect : public Behaviour, public PointerHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content = nullptr;
    /// The clipping window; this object's own rectangle when not set.
    RectTransform* viewport = nullptr;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    /// Seconds the content takes to spring back.
    float elasticity = 0.1f;
    bool inertia = true;
    /// Fraction of the speed kept after one second.
    float decelerationRate = 0.135f;
    /// Raised with the normalised position whenever the content moved.
    Event<glm::vec2> onValueChanged;

    float verticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value);
    glm::vec2 normalizedPosition() { return {0.0f, verticalNormalizedPosition()}; }
    void SetNormalizedPosition(glm::vec2 value) { SetVerticalNormalizedPosition(value.y); }

    glm::vec2 velocity() const { return velocity_; }
    void SetVelocity(glm::vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = glm::vec2{0.0f}; }
    bool isDragging() const { return dragging_; }

    bool HandlesDrag() const override { return vertical; }
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    RectTransform* View() const;
    /// Content bottom and top in the viewport's space (at least as tall as the viewport).
    glm::vec2 ContentSpan();
    /// How far the content must move (in y) to be back within the ends, after moving by `dy`.
    float Overshoot(float dy);
    void SetContentY(float y);
    float ContentY();

    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
    float dragStartCursor_ = 0.0f;
    float dragStartContent_ = 0.0f;
    float lastContentY_ = 0.0f;
};

}  // namespace platform
