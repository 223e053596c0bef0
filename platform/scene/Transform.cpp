/*
 * Stores each pose as local values and derives world values by walking the parents. World setters
 * turn their argument back into local values through the parent and then call Touch, which
 * outdates the kept world values of this transform and of its whole subtree. Code that writes a
 * local field directly must see to that itself. Child lists may hold empty slots after a removal,
 * so slot_ counts as a sibling index only once the parent's children() has closed them.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/base/Mathf.h"
#include "platform/scene/GameObject.h"

namespace platform {

glm::vec3 Transform::localEulerAngles() const {
    return Rotation::ToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(glm::vec3 d) {
    localRotation_ = Rotation::Euler(d);
    Touch();
}

glm::vec3 Transform::position() const {
    if (!parent_)
        return localPosition_;
    // Example: worked out at change count 7, the value is kept till 8. The next Touch here or on a
    // parent stamps 8 or more, and the value is worked out again. A change elsewhere raises the
    // count but not this stamp.
    if (HierarchyStamp() >= positionKeptTill_) {
        worldPosition_ = parent_->TransformPoint(localPosition_);
        positionKeptTill_ = KeepUntilChange();
    }
    return worldPosition_;
}

void Transform::SetPosition(glm::vec3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Touch();
}

glm::quat Transform::rotation() const {
    if (!parent_)
        return localRotation_;
    if (HierarchyStamp() >= rotationKeptTill_) {
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        rotationKeptTill_ = KeepUntilChange();
    }
    return worldRotation_;
}

void Transform::SetRotation(glm::quat world) {
    // Taking the parent's rotation off the left makes parent rotation * local rotation give
    // `world` again. Normalising stops rounding errors from building up over many turns.
    localRotation_ =
        parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : glm::normalize(world);
    Touch();
}

glm::vec3 Transform::eulerAngles() const {
    return Rotation::ToEuler(rotation());
}
void Transform::SetEulerAngles(glm::vec3 d) {
    SetRotation(Rotation::Euler(d));
}

glm::vec3 Transform::lossyScale() const {
    if (!parent_)
        return localScale_;
    if (HierarchyStamp() >= scaleKeptTill_) {
        worldScale_ = parent_->lossyScale() * localScale_;
        scaleKeptTill_ = KeepUntilChange();
    }
    return worldScale_;
}

void Transform::SetUp(glm::vec3 d) {
    // Turns from the world's up axis, not from the current one, so the old rotation is replaced
    // entirely, including any spin about `d`.
    SetRotation(Rotation::FromToRotation({0, 1, 0}, d));
}
void Transform::SetRight(glm::vec3 d) {
    SetRotation(Rotation::FromToRotation({1, 0, 0}, d));
}
void Transform::SetForward(glm::vec3 d) {
    SetRotation(Rotation::LookRotation(d, {0, 1, 0}));
}

glm::mat4 Transform::localToWorldMatrix() const {
    // Read right to left: scale, then rotate, then move. TransformPoint applies the same order,
    // and the two must stay in step.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    glm::vec3 p = localRotation_ * (local * localScale_) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    // Undoes TransformPoint in reverse: the outermost parent first, then this transform's
    // position, rotation and scale. Example without rotation or parent: position 1 and scale 2
    // take world x 7 to (7 - 1) / 2 = 3.
    glm::vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    glm::vec3 s = localScale_;
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    glm::vec3 unrotated = glm::inverse(localRotation_) * (p - localPosition_);
    return {safeDiv(unrotated.x, s.x), safeDiv(unrotated.y, s.y), safeDiv(unrotated.z, s.z)};
}

glm::vec3 Transform::InverseTransformDirection(glm::vec3 world) const {
    return glm::inverse(rotation()) * world;
}

glm::vec3 Transform::TransformVector(glm::vec3 local) const {
    glm::vec3 v = localRotation_ * (local * localScale_);
    return parent_ ? parent_->TransformVector(v) : v;
}

void Transform::Translate(glm::vec3 delta, Space space) {
    if (space == Space::World) {
        SetPosition(position() + delta);
    } else {
        // The delta is in world units even under a scaled parent: below an unrotated parent of
        // scale 2, a move by 1 changes the local position by 0.5.
        SetPosition(position() + TransformDirection(delta));
    }
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space space) {
    glm::quat q = Rotation::Euler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case multiplies
        // the world rotation on the left.
        localRotation_ = glm::normalize(localRotation_ * q);
        Touch();
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::Rotate(glm::vec3 axis, float degrees, Space space) {
    glm::quat q = Rotation::AngleAxis(degrees, axis);
    if (space == Space::Self) {
        localRotation_ = glm::normalize(localRotation_ * q);
        Touch();
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::RotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
    glm::quat q = Rotation::AngleAxis(degrees, axis);
    // Turns the offset from the point, then adds it back. Example: point x 1, position x 3, 180
    // degrees about y: the offset 2 becomes -2 and the object lands at x -1.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
    glm::vec3 d = target - position();
    // The squared distance is compared, so a target within about 1e-6 units leaves the rotation
    // alone: it gives no usable direction.
    if (glm::dot(d, d) < 1e-12f)
        return;
    SetRotation(Rotation::LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_)
        return;
    // A cycle would keep the loops that follow parent_ to the root, such as root() and
    // HierarchyStamp(), from ever ending.
    if (newParent == this || (newParent && newParent->IsChildOf(this)))
        return;
    // Activity and world pose must be read before parent_ changes, since both depend on the old
    // parent.
    const bool wasActive = gameObject()->activeInHierarchy();
    glm::vec3 worldPos{}, worldScale{};
    glm::quat worldRot{};
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    if (parent_)
        parent_->RemoveChild(this);
    parent_ = newParent;
    Touch();
    if (parent_)
        parent_->AddChild(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3{1.0f};
        // Example: world scale 6 under a parent scale of 2 gives local 3. Under a parent scale of
        // 0 no local value can restore it, so the world scale itself is stored.
        auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
        // Needs no Touch of its own: SetRotation has just raised the stamp, and only the parent's
        // scale has been read since, so no outdated scale is kept for this subtree.
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                       safeDiv(worldScale.z, ps.z)};
    }
    gameObject()->RefreshActiveInHierarchy();
    gameObject()->HierarchyActivityChanged(wasActive);
}

void Transform::SetParentAndPose(Transform* newParent, glm::vec3 position, glm::quat rotation) {
    const GameObject* g = gameObject();
    const bool refused =
        newParent == parent_ || newParent == this || (newParent && newParent->IsChildOf(this));
    // Compares the present activity with the one the object would have under the new parent: its
    // own flag, and the parent's activity if there is one. Only when they agree can the short path
    // below skip HierarchyActivityChanged.
    const bool staysAsActive =
        g->activeInHierarchy() ==
        (g->activeSelf() && (!newParent || newParent->gameObject()->activeInHierarchy()));
    if (refused || !staysAsActive) {
        // Nothing to save, or enable and disable moments that must see the kept world pose.
        SetParent(newParent, true);
        SetPosition(position);
        SetRotation(rotation);
        return;
    }
    // Only the scale of the old placement survives the move; it is carried over exactly as
    // SetParent carries it. No moment runs: the activity stays as it was.
    const glm::vec3 worldScale = lossyScale();
    if (parent_)
        parent_->RemoveChild(this);
    parent_ = newParent;
    if (parent_)
        parent_->AddChild(this);
    // The new parent must be in place by now, as both setters convert through it. They also call
    // Touch, which covers the change of parent and the scale written below.
    SetPosition(position);
    SetRotation(rotation);
    const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3{1.0f};
    auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
    localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                   safeDiv(worldScale.z, ps.z)};
    gameObject()->RefreshActiveInHierarchy();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    return children()[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        // For "a/b" the first round finds child a and leaves "b"; the second searches a's
        // children. Among children of equal name the first in sibling order wins. "a/" gives a,
        // and an empty path gives nullptr.
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* found = nullptr;
        for (Transform* c : t->children()) {
            if (c->gameObject()->name == part) {
                found = c;
                break;
            }
        }
        if (!found)
            return nullptr;
        t = found;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return t == this ? nullptr : const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other)
            return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_)
        return 0;
    // Called for its side effect of closing holes. If B leaves A, B, C, then C still has slot 2
    // until this makes it 1.
    parent_->children();
    return static_cast<int>(slot_);
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_)
        return;
    parent_->children();
    auto& c = parent_->children_;
    c.erase(c.begin() + static_cast<std::ptrdiff_t>(slot_));
    // Clamped after the erase, so the size itself means last place: with three children, index 3
    // becomes 2, the end of the remaining two.
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
    for (std::size_t i = 0; i < c.size(); ++i)
        c[i]->slot_ = i;
}

void Transform::SetAsLastSibling() {
    if (parent_)
        SetSiblingIndex(parent_->childCount());
}

void Transform::DetachChildren() {
    // Works on a copy, because each SetParent changes children_ during the loop.
    auto copy = children();
    for (Transform* c : copy)
        c->SetParent(nullptr, true);
}

void Transform::AddChild(Transform* child) {
    // The size includes holes, so the slot matches the real position in the vector without closing
    // them first.
    child->slot_ = children_.size();
    children_.push_back(child);
}

void Transform::RemoveChild(Transform* child) {
    if (child->slot_ >= children_.size() || children_[child->slot_] != child)
        return;
    // The other children keep their slots. A reference obtained earlier from children() can show
    // this null until children() is called again.
    children_[child->slot_] = nullptr;
    ++holes_;
    // Holes at the end cost nothing to drop.
    while (!children_.empty() && !children_.back()) {
        children_.pop_back();
        --holes_;
    }
}

void Transform::CloseHoles() const {
    // Packs in place: `next` never passes the element being read, so no unread child is
    // overwritten and sibling order is kept.
    std::size_t next = 0;
    for (Transform* c : children_)
        if (c) {
            c->slot_ = next;
            children_[next++] = c;
        }
    children_.resize(next);
    holes_ = 0;
}

}  // namespace platform
