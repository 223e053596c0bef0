#pragma once
// A scroll view: a finger drags `content` (a child of `viewport`) up and down inside the
// viewport, which clips it. Released, the content keeps its speed and slows down (inertia);
// pulled past an end it stretches with growing resistance and springs back (elastic).
// verticalNormalizedPosition is 1 with the content's top at the viewport's top and 0 with its
// bottom at the viewport's bottom.

#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/ui/EventSystem.h"

namespace platform {

class RectTransform;

class ScrollRect : public Behaviour, public PointerHandler {
  public:
    /// What happens at the ends: nothing stops the content, it springs back, or it stops dead.
    enum class MovementType { Unrestricted, Elastic, Clamped };

    /// What scrolls; nothing moves while it is not set.
    RectTransform* content = nullptr;
    /// The clipping window; this object's own rectangle when not set.
    RectTransform* viewport = nullptr;
    /// Whether fingers scroll it (the view scrolls up and down only).
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    /// Seconds the content takes to spring back.
    float elasticity = 0.1f;
    /// Whether released content keeps moving and slows down.
    bool inertia = true;
    /// Fraction of the speed kept after one second.
    float decelerationRate = 0.135f;
    /// Raised with the normalised position whenever the content moved.
    Event<glm::vec2> onValueChanged;

    /// 1 at the top, 0 at the bottom (see the note above); a list shorter than the viewport
    /// reads as 1. Setting it moves the content at once.
    float verticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value);
    /// The same as a vector: x is always 0.
    glm::vec2 normalizedPosition() { return {0.0f, verticalNormalizedPosition()}; }
    void SetNormalizedPosition(glm::vec2 value) { SetVerticalNormalizedPosition(value.y); }

    /// The content's speed, in its layout units per second of real time.
    glm::vec2 velocity() const { return velocity_; }
    void SetVelocity(glm::vec2 v) { velocity_ = v; }
    /// Stops the inertial movement where the content is.
    void StopMovement() { velocity_ = glm::vec2{0.0f}; }
    /// True while a finger drags the content.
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

    // What ContentSpan worked out last, and from what: the span follows only from the two
    // rectangles and the poses up their trees, and is asked for several times a frame.
    struct SpanInputs {
        const RectTransform* content = nullptr;
        const RectTransform* view = nullptr;
        std::uint64_t contentStamp = 0, viewStamp = 0, layoutEpoch = 0;
        bool operator==(const SpanInputs&) const = default;
    };
    SpanInputs SpanInputsNow(RectTransform* view) const;
    SpanInputs spanInputs_;
    glm::vec2 span_{0.0f};

    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
    float dragStartCursor_ = 0.0f;
    float dragStartContent_ = 0.0f;
    float lastContentY_ = 0.0f;
};

}  // namespace platform
