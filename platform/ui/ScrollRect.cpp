/*
 * Scrolls a content rectangle up and down inside a view by changing only its anchored y. While a
 * finger drags, the content is placed relative to where the drag began; once released, the late
 * update springs, coasts or clamps it. Both paths measure against the content's bottom and top in
 * the view's space, which are cached until a rectangle or pose changes. The late update also
 * compares y with the last value seen and raises the event when they differ, whoever moved the
 * content.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

/// How far content pulled `overStretch` past an end actually moves.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0.0f)
        return 0.0f;
    float a = std::abs(overStretch);
    // Grows ever more slowly towards viewSize: a pull of 100 in a 500-high view moves the content
    // about 49.5.
    return (1.0f - 1.0f / (a * 0.55f / viewSize + 1.0f)) * viewSize * (overStretch < 0 ? -1 : 1);
}

/// A critically damped spring towards `target` (the usual smooth-damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    // A step that passed the target is pinned to it; out then equals target, so the velocity
    // becomes zero and the spring does not swing back.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = (out - target) / std::max(dt, 1e-6f);
    }
    return out;
}

}  // namespace

void ScrollRect::Awake() {
    RectTransform* v = View();
    if (v && !v->gameObject()->GetComponent<RectMask2D>())
        v->gameObject()->AddComponent<RectMask2D>();
    // Without this starting value, the first late update would report the initial position as a
    // movement.
    if (content)
        lastContentY_ = ContentY();
}

RectTransform* ScrollRect::View() const {
    return viewport ? viewport : dynamic_cast<RectTransform*>(transform());
}

float ScrollRect::ContentY() {
    return content ? content->anchoredPosition().y : 0.0f;
}

void ScrollRect::SetContentY(float y) {
    if (!content)
        return;
    glm::vec2 a = content->anchoredPosition();
    if (a.y == y)
        return;
    content->SetAnchoredPosition({a.x, y});
}

ScrollRect::SpanInputs ScrollRect::SpanInputsNow(RectTransform* view) const {
    return {content, view, content->HierarchyStamp(), view->HierarchyStamp(),
            RectTransform::LayoutEpoch()};
}

glm::vec2 ScrollRect::ContentSpan() {
    RectTransform* v = View();
    // The cached content pointer is null until the first measurement, so that one is always worked
    // out. Callers check content first, since its stamp is read here untested.
    if (spanInputs_.content && SpanInputsNow(v) == spanInputs_)
        return span_;
    Rect view = v->rect();
    auto corners = content->GetWorldCorners();
    float lo = v->InverseTransformPoint(corners[0]).y;
    float hi = v->InverseTransformPoint(corners[1]).y;
    if (lo > hi)
        std::swap(lo, hi);
    // A 300-high list in a 500-high view counts as 500 high, so the top and bottom checks in
    // Overshoot cannot pull against each other.
    if (hi - lo < view.height)
        lo = hi - view.height;  // a short list sits at the top
    // Taken after the reads above, which may have laid the rectangles out.
    spanInputs_ = SpanInputsNow(v);
    span_ = {lo, hi};
    return span_;
}

float ScrollRect::Overshoot(float dy) {
    if (!content || movementType == MovementType::Unrestricted)
        return 0.0f;
    Rect view = View()->rect();
    glm::vec2 span = ContentSpan() + glm::vec2{dy};
    // The small tolerance keeps rounding errors from counting as a pull past the end.
    if (span.y < view.yMax() - 0.001f)
        return view.yMax() - span.y;  // pulled down past the top
    if (span.x > view.y + 0.001f)
        return view.y - span.x;  // pushed up past the bottom
    return 0.0f;
}

float ScrollRect::verticalNormalizedPosition() {
    if (!content)
        return 0.0f;
    Rect view = View()->rect();
    glm::vec2 span = ContentSpan();
    float range = (span.y - span.x) - view.height;
    if (range <= 0.0f)
        return span.y <= view.yMax() + 0.001f ? 1.0f : 0.0f;  // a short list reads as at the top
    // With a view from -500 to 0 and content 1500 high, the range is 1000; a bottom at -1250 gives
    // 750 / 1000 = 0.75.
    return (view.y - span.x) / range;
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    if (!content)
        return;
    Rect view = View()->rect();
    glm::vec2 span = ContentSpan();
    float range = (span.y - span.x) - view.height;
    // The inverse of the getter. The value is not clamped, so one outside 0 to 1 places a long
    // list past its end.
    float wantedLow = view.y - value * std::max(0.0f, range);
    float dy = wantedLow - span.x;
    if (std::abs(dy) < 1e-4f)
        return;
    SetContentY(ContentY() + dy);
    // Recorded here so that the late update does not report the same move again.
    lastContentY_ = ContentY();
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content || !isActiveAndEnabled())
        return;
    dragging_ = true;
    velocity_ = glm::vec2{0.0f};
    dragStartCursor_ = View()->ScreenToLocal(e.position).y;
    dragStartContent_ = ContentY();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content)
        return;
    // Worked out from the start of the drag, not from the last event, so the rubber resistance is
    // not applied on top of itself.
    float target = dragStartContent_ + (View()->ScreenToLocal(e.position).y - dragStartCursor_);
    float dy = target - ContentY();
    float over = Overshoot(dy);
    if (movementType == MovementType::Elastic && over != 0.0f)
        target += over - RubberDelta(over, View()->rect().height);
    else if (movementType == MovementType::Clamped)
        target += over;
    SetContentY(target);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    if (!content)
        return;
    // Unscaled time keeps the list moving while the game's time is slowed or stopped.
    float dt = Time::unscaledDeltaTime();
    float y = ContentY();
    if (!dragging_ && dt > 0.0f) {
        float over = Overshoot(0.0f);
        if (movementType == MovementType::Elastic && over != 0.0f) {
            float speed = velocity_.y;
            y = SmoothDamp(y, y + over, speed, elasticity, dt);
            velocity_.y = std::abs(speed) < 1.0f ? 0.0f : speed;
        } else if (inertia && velocity_.y != 0.0f) {
            // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
            // speed of 1000 is 135 after one second.
            velocity_.y *= std::pow(decelerationRate, dt);
            if (std::abs(velocity_.y) < 1.0f)
                velocity_.y = 0.0f;
            y += velocity_.y * dt;
        } else {
            velocity_.y = 0.0f;
        }
        SetContentY(y);
        if (movementType == MovementType::Clamped)
            SetContentY(ContentY() + Overshoot(0.0f));
    }
    if (dragging_ && inertia && dt > 0.0f) {
        // Must run before lastContentY_ is updated below. A frame of 0.02 s moves the speed 20% of
        // the way to the newest reading, which evens out jerky input before release.
        float v = (ContentY() - lastContentY_) / dt;
        velocity_.y = velocity_.y + (v - velocity_.y) * std::min(1.0f, dt * 10.0f);
    }
    if (ContentY() != lastContentY_) {
        lastContentY_ = ContentY();
        onValueChanged.Invoke(normalizedPosition());
    }
}

}  // namespace platform
