/*
 * Computes each rectangle from its layout values and its parent's rectangle, and keeps the local
 * position in step. reference_ is the link between the two: when the anchor point moves, the local
 * position is shifted by the same amount, so their difference, the anchored position, stays.
 * Results of rect() are kept under a count shared by all rectangles, so one layout change anywhere
 * makes them all be recomputed when next read.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace platform {

RectTransform* RectTransform::Create(std::string name, Transform* parent) {
    GameObject* g = GameObject::CreateWith<RectTransform>(std::move(name), parent);
    auto* rt = static_cast<RectTransform*>(g->transform());
    rt->SyncWithParent();
    return rt;
}

RectTransform::RectTransform() {
    ++layoutEpoch_;
}

// Raising the count makes CachedRectValid stop at its count test before it follows a parentRect_
// that pointed here.
RectTransform::~RectTransform() {
    ++layoutEpoch_;
}

Rect RectTransform::ParentRect() {
    if (auto* p = dynamic_cast<RectTransform*>(parent()))
        return p->rect();
    return {};
}

glm::vec2 RectTransform::ParentSize() {
    Rect r = ParentRect();
    return {r.width, r.height};
}

// For a parent rectangle (-400, -300, 800, 600), anchors (0, 1) and (1, 1) and pivot (0.5, 1), lo
// is (-400, 300), hi is (400, 300) and the result is (0, 300).
glm::vec2 RectTransform::AnchorReference(const Rect& pr) const {
    glm::vec2 lo = glm::vec2{pr.x, pr.y} + anchorMin_ * glm::vec2{pr.width, pr.height};
    glm::vec2 hi = glm::vec2{pr.x, pr.y} + anchorMax_ * glm::vec2{pr.width, pr.height};
    return lo + (hi - lo) * pivot_;
}

glm::vec2 RectTransform::AnchorReference() {
    return AnchorReference(ParentRect());
}

void RectTransform::SyncWith(const Rect& parentRect) {
    glm::vec2 now = AnchorReference(parentRect);
    if (now != reference_) {
        glm::vec3 p = localPosition();
        // Shifting by the difference keeps whatever a tween added: if the reference goes from 400
        // to 500, an x of 410 becomes 510 and stays 10 from its anchor.
        SetLocalPosition({p.x + now.x - reference_.x, p.y + now.y - reference_.y, p.z});
        reference_ = now;
    }
}

void RectTransform::SyncWithParent() {
    SyncWith(ParentRect());
}

glm::vec2 RectTransform::anchoredPosition() {
    SyncWithParent();
    glm::vec3 p = localPosition();
    return glm::vec2{p.x, p.y} - reference_;
}

void RectTransform::SetAnchoredPosition(glm::vec2 a) {
    SyncWithParent();
    glm::vec3 p = localPosition();
    SetLocalPosition({reference_.x + a.x, reference_.y + a.y, p.z});
}

template <class F>
void RectTransform::Change(F&& f) {
    // Reading this first also syncs with the parent, so the kept offset is measured from the
    // current anchor point.
    glm::vec2 kept = anchoredPosition();
    glm::vec2 before[4] = {anchorMin_, anchorMax_, pivot_, sizeDelta_};
    f();
    // Setting a value to what it already was leaves the kept rectangles valid.
    if (before[0] != anchorMin_ || before[1] != anchorMax_ || before[2] != pivot_ ||
        before[3] != sizeDelta_)
        ++layoutEpoch_;
    reference_ = AnchorReference();
    glm::vec3 p = localPosition();
    SetLocalPosition({reference_.x + kept.x, reference_.y + kept.y, p.z});
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    Change([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
    Change([&] { anchorMax_ = v; });
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    Change([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}
void RectTransform::SetPivot(glm::vec2 v) {
    Change([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
    Change([&] { sizeDelta_ = v; });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    glm::vec2 parentSize = ParentSize();
    glm::vec2 d = sizeDelta_;
    // The size formula of rect() solved for sizeDelta: with a parent 800 wide and anchors 0.25 and
    // 0.75 the anchored area is 400, so a size of 500 needs 100.
    d[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(d);
}

// Needs no sync beforehand, since the old x and y are overwritten; only z survives.
void RectTransform::Set(glm::vec2 anchorMinValue, glm::vec2 anchorMaxValue, glm::vec2 pivotValue,
                        glm::vec2 anchoredPositionValue, glm::vec2 sizeDeltaValue) {
    if (anchorMinValue != anchorMin_ || anchorMaxValue != anchorMax_ || pivotValue != pivot_ ||
        sizeDeltaValue != sizeDelta_)
        ++layoutEpoch_;
    anchorMin_ = anchorMinValue;
    anchorMax_ = anchorMaxValue;
    pivot_ = pivotValue;
    sizeDelta_ = sizeDeltaValue;
    reference_ = AnchorReference();
    glm::vec3 p = localPosition();
    SetLocalPosition(
        {reference_.x + anchoredPositionValue.x, reference_.y + anchoredPositionValue.y, p.z});
}

bool RectTransform::CachedRectValid() const {
    // The walk ends at a parent without a rectangle, because nothing above it affects the size.
    for (const RectTransform* t = this; t; t = t->parentRect_) {
        if (t->rectEpoch_ != layoutEpoch_)
            return false;
        if (t->parent() != t->rectParent_) {
            // Moved to another parent: the rectangles below it were computed under the old one.
            ++layoutEpoch_;
            return false;
        }
    }
    return true;
}

Rect RectTransform::rect() {
    if (CachedRectValid())
        return rect_;
    rectParent_ = parent();
    parentRect_ = dynamic_cast<RectTransform*>(parent());
    // Asking the parent first refreshes the whole chain from the top down. Without a parent
    // rectangle the size is just sizeDelta.
    Rect pr = parentRect_ ? parentRect_->rect() : Rect{};
    // Reading a rectangle can therefore move the element: this is how a new parent size reaches
    // its local position.
    SyncWith(pr);
    glm::vec2 size = glm::vec2{pr.width, pr.height} * (anchorMax_ - anchorMin_) + sizeDelta_;
    // A size of 100 by 40 with pivot (0.5, 1) gives (-50, -40, 100, 40).
    rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    // Stamped last, as refreshing the parent may itself have raised the count.
    rectEpoch_ = layoutEpoch_;
    return rect_;
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() {
    // Must come before the matrix is read, since it may change the local position.
    Rect r = rect();
    glm::mat4 m = localToWorldMatrix();
    auto w = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {w(r.x, r.y), w(r.x, r.yMax()), w(r.xMax(), r.yMax()), w(r.xMax(), r.y)};
}

// A turned rectangle gets a larger box: a square of 100 turned by 45 degrees is about 141 wide.
Rect RectTransform::WorldRect() {
    auto c = GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const glm::vec3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screenPoint) const {
    glm::vec3 p = InverseTransformPoint({screenPoint.x, screenPoint.y, 0.0f});
    return {p.x, p.y};
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) {
    // Read before the point is converted, so that the conversion uses the synced position.
    Rect r = rect();
    return r.Contains(ScreenToLocal(screenPoint));
}

}  // namespace platform
