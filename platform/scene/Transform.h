#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy. Local values
// are relative to the parent; world values are computed through the parent chain. Rotations are
// quaternions; Euler angles are degrees applied z, then x, then y.

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace platform {

enum class Space { World, Self };

class Transform : public Component {
  public:
    Transform() = default;
    ~Transform() override = default;

    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 p) {
        localPosition_ = p;
        Touch();
    }
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat q) {
        localRotation_ = glm::normalize(q);
        Touch();
    }
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s) {
        localScale_ = s;
        Touch();
    }
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 position() const;
    void SetPosition(glm::vec3 world);
    glm::quat rotation() const;
    void SetRotation(glm::quat world);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    /// World scale, ignoring any skew from rotated non-uniform parents.
    glm::vec3 lossyScale() const;

    glm::vec3 right() const { return rotation() * glm::vec3{1, 0, 0}; }
    glm::vec3 up() const { return rotation() * glm::vec3{0, 1, 0}; }
    glm::vec3 forward() const { return rotation() * glm::vec3{0, 0, 1}; }
    /// Turns the object so that its up axis points along `direction`.
    void SetUp(glm::vec3 direction);
    void SetRight(glm::vec3 direction);
    void SetForward(glm::vec3 direction);

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const { return rotation() * local; }
    glm::vec3 InverseTransformDirection(glm::vec3 world) const;
    glm::vec3 TransformVector(glm::vec3 local) const;

    void Translate(glm::vec3 delta, Space space = Space::Self);
    void Rotate(glm::vec3 eulerDegrees, Space space = Space::Self);
    void Rotate(glm::vec3 axis, float degrees, Space space = Space::Self);
    void RotateAround(glm::vec3 point, glm::vec3 axis, float degrees);
    /// Points the forward axis at `target`, keeping `worldUp` as near to up as it can.
    void LookAt(glm::vec3 target, glm::vec3 worldUp = {0, 1, 0});

    Transform* parent() const { return parent_; }
    /// Moves under a new parent (or to the root with nullptr). With worldPositionStays the
    /// world position, rotation and scale are kept; otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size() - holes_); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const {
        if (holes_ > 0)
            CloseHoles();
        return children_;
    }
    /// Finds a descendant by name; "a/b" walks a path of children.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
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

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    mutable std::vector<Transform*> children_;  // nullptr: a child that left
    mutable std::size_t holes_ = 0;
    mutable std::size_t slot_ = 0;  // this transform's place in its parent's children_
};

}  // namespace platform
