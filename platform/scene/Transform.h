#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy. Local values
// are relative to the parent; world values are computed through the parent chain. Rotations are
// quaternions; Euler angles are degrees applied z, then x, then y.
//
// The world position, rotation and scale are kept once worked out, each with the change count
// it was worked out at, and given again while neither the transform nor any parent has changed
// since (HierarchyStamp below that count). What is kept is the very result of the walk through
// the parents, so a kept value is bit for bit the one the walk would give now.

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace platform {

/// The axes a move or turn is given in: the world's, or the transform's own.
enum class Space { World, Self };

/// Every scene object has exactly one (made with the object); the hierarchy is a tree of them.
class Transform : public Component {
  public:
    Transform() = default;
    ~Transform() override = default;

    /// Position in the parent's space (world units without a parent).
    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 p) {
        localPosition_ = p;
        Touch();
    }
    /// Rotation relative to the parent; the setter normalises what it is given.
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat q) {
        localRotation_ = glm::normalize(q);
        Touch();
    }
    /// Scale relative to the parent, per axis.
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s) {
        localScale_ = s;
        Touch();
    }
    /// The local rotation as Euler angles in degrees (z, then x, then y).
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);

    /// World position; setting it changes the local position so that the object lands there.
    glm::vec3 position() const;
    void SetPosition(glm::vec3 world);
    /// World rotation; setting it changes the local rotation to match.
    glm::quat rotation() const;
    void SetRotation(glm::quat world);
    /// The world rotation as Euler angles in degrees.
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    /// World scale, ignoring any skew from rotated non-uniform parents.
    glm::vec3 lossyScale() const;

    /// The object's own x, y and z axes in world space (unit length).
    glm::vec3 right() const { return rotation() * glm::vec3{1, 0, 0}; }
    glm::vec3 up() const { return rotation() * glm::vec3{0, 1, 0}; }
    glm::vec3 forward() const { return rotation() * glm::vec3{0, 0, 1}; }
    /// Turns the object so that its up axis points along `direction`.
    void SetUp(glm::vec3 direction);
    /// Turns the object so that its right axis points along `direction`.
    void SetRight(glm::vec3 direction);
    /// Turns the object so that its forward axis points along `direction`, up kept near world up.
    void SetForward(glm::vec3 direction);

    /// The matrix from this object's space to the world, parents included, and its inverse.
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    /// A point of this object's space in the world (position, rotation and scale applied).
    glm::vec3 TransformPoint(glm::vec3 local) const;
    /// A world point in this object's space; an axis scaled to 0 gives 0.
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    /// A direction turned by the world rotation only (no scale, no position).
    glm::vec3 TransformDirection(glm::vec3 local) const { return rotation() * local; }
    glm::vec3 InverseTransformDirection(glm::vec3 world) const;
    /// A vector turned and scaled into the world (no position).
    glm::vec3 TransformVector(glm::vec3 local) const;

    /// Moves by `delta` along the world axes or the object's own (turned, not scaled).
    void Translate(glm::vec3 delta, Space space = Space::Self);
    /// Turns by Euler angles in degrees about the object's own axes or the world's.
    void Rotate(glm::vec3 eulerDegrees, Space space = Space::Self);
    /// Turns by `degrees` about `axis`, given in the object's own axes or the world's.
    void Rotate(glm::vec3 axis, float degrees, Space space = Space::Self);
    /// Turns position and rotation by `degrees` about the world axis through `point`.
    void RotateAround(glm::vec3 point, glm::vec3 axis, float degrees);
    /// Points the forward axis at `target`, keeping `worldUp` as near to up as it can.
    void LookAt(glm::vec3 target, glm::vec3 worldUp = {0, 1, 0});

    /// The parent, or nullptr at the root of the scene.
    Transform* parent() const { return parent_; }
    /// Moves under a new parent (or to the root with nullptr). With worldPositionStays the
    /// world position, rotation and scale are kept; otherwise the local values are. Making an
    /// object its own parent or its descendant's child is refused (nothing changes).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    /// The same as SetParent(parent, true) followed by SetPosition(position) and
    /// SetRotation(rotation), without working out the world pose that those replace.
    void SetParentAndPose(Transform* parent, glm::vec3 position, glm::quat rotation);
    /// The topmost ancestor (itself without a parent).
    Transform* root();
    /// The direct children, in sibling order (the order they draw and are walked in).
    int childCount() const { return static_cast<int>(children_.size() - holes_); }
    /// The child at `index`, or nullptr when out of range.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const {
        if (holes_ > 0)
            CloseHoles();
        return children_;
    }
    /// Finds a direct child by name; "a/b" walks a path of children. nullptr when missing.
    Transform* Find(std::string_view path) const;
    /// True when `other` is this transform or one of its ancestors.
    bool IsChildOf(const Transform* other) const;
    /// Place among the parent's children (0 at the root).
    int GetSiblingIndex() const;
    /// Moves to `index` among the parent's children (clamped); no effect at the root.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// Moves every child to the root, keeping its world pose.
    void DetachChildren();

    /// Grows whenever any transform's local values or parent change. Systems that mirror
    /// transforms (physics) compare it to skip their sync when nothing moved.
    static std::uint64_t ChangeEpoch() { return changeEpoch_; }
    /// The change count at the last change of this transform or of any of its parents: equal
    /// stamps at two moments mean the world pose did not change in between.
    std::uint64_t HierarchyStamp() const {
        std::uint64_t stamp = stamp_;
        for (const Transform* p = parent_; p; p = p->parent_)
            stamp = stamp > p->stamp_ ? stamp : p->stamp_;
        return stamp;
    }

  private:
    friend class GameObject;
    friend class Engine;
    void AddChild(Transform* child);
    // A child leaves its slot empty (constant time, however many siblings it has); the list is
    // closed up, in order, the next time it is read.
    void RemoveChild(Transform* child);
    void CloseHoles() const;

    static inline std::uint64_t changeEpoch_ = 0;
    std::uint64_t stamp_ = 0;
    void Touch() { stamp_ = ++changeEpoch_; }
    // One past the change count at which a kept world value was worked out (0: never); the value
    // holds while HierarchyStamp() is below it.
    static std::uint64_t KeepUntilChange() { return changeEpoch_ + 1; }
    mutable glm::vec3 worldPosition_{0.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale_{1.0f};
    mutable std::uint64_t positionKeptTill_ = 0;
    mutable std::uint64_t rotationKeptTill_ = 0;
    mutable std::uint64_t scaleKeptTill_ = 0;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    mutable std::vector<Transform*> children_;  // nullptr: a child that left
    mutable std::size_t holes_ = 0;
    mutable std::size_t slot_ = 0;  // this transform's place in its parent's children_
};

}  // namespace platform
