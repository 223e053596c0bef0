#pragma once
// Components: the pieces of behaviour attached to scene objects. The engine calls their
// lifecycle moments in this order:
//   Awake        once, when the component exists and its object is active in the hierarchy
//                (inside Instantiate, after the whole template tree has been built and wired);
//   OnEnable     each time it becomes enabled and active (right after Awake the first time);
//   Start        once, before its first FixedUpdate or Update;
//   FixedUpdate  every physics step (0.02 s of scaled time; none while the time scale is 0),
//                after the physics step and its contact callbacks;
//   Update       every frame; LateUpdate after routines and scheduled calls of the frame;
//   OnTrigger*2D / OnCollision*2D   contacts of the last physics step;
//   OnApplicationFocus              when the window gains or loses focus;
//   OnDisable    each time it stops being enabled and active (and before OnDestroy);
//   OnDestroy    once, at the end of the frame in which it or its object was destroyed.
// Timed code reads platform::Time (deltaTime, time), never a wall clock: pausing and the virtual
// clock of tests depend on it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/time/Coroutine.h"

namespace platform {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;
class Component;
void Destroy(GameObject*, float);
void Destroy(Component*, float);

/// Made with GameObject::AddComponent and owned by its object; not copyable.
class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    /// The object the component is attached to, for the component's whole life.
    GameObject* gameObject() const { return gameObject_; }
    /// The object's transform.
    Transform* transform() const;
    /// The object's name.
    const std::string& name() const;

    /// True while the object is active in the hierarchy and the component is enabled.
    bool isActiveAndEnabled() const;
    /// Plain components are always enabled; behaviours can be switched off.
    bool IsEnabledFlag() const { return !switchedOff_; }
    /// True once Destroy was called on it or its object (it is removed at the end of the frame).
    bool IsDestroyed() const { return destroyPending_; }

    /// The first component of type T on this object, or nullptr.
    template <class T>
    T* GetComponent() const;
    /// The same on this object, then its descendants depth first (inactive ones if asked).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    /// The same on this object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;

    /// Starts a routine owned by this component; it stops when the object is deactivated or
    /// destroyed. Starting on an inactive object does nothing and returns an empty handle.
    Coroutine StartCoroutine(Routine routine);
    /// Stops one routine of this component and empties the handle.
    void StopCoroutine(Coroutine& c);
    /// Stops every routine this component started.
    void StopAllCoroutines();

    /// Calls `fn` after `delaySeconds` of scaled time under `name` (cancelled by name), at the
    /// earliest the next frame. Scheduled calls go on while the object is inactive and end with
    /// the component.
    void Invoke(const std::string& name, std::function<void()> fn, float delaySeconds);
    /// The same, then again every `repeatSeconds` of scaled time until cancelled.
    void InvokeRepeating(const std::string& name, std::function<void()> fn, float delaySeconds,
                         float repeatSeconds);
    /// Cancels this component's calls under `name`.
    void CancelInvoke(const std::string& name);
    /// Cancels every call this component scheduled.
    void CancelInvoke();
    /// Whether a call under `name` is still to come.
    bool IsInvoking(const std::string& name) const;

  protected:
    // The lifecycle moments, in the order and at the times the note at the top of this file
    // gives. The engine calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The engine calls these on every live component; a component that does not override one
    // reaches the empty version here once, which tells the engine to stop calling it (the two
    // "stay" contact callbacks below work the same way). An override must therefore never call
    // these base versions.
    virtual void FixedUpdate() { unused_ |= UNUSED_FIXED_UPDATE; }
    virtual void Update() { unused_ |= UNUSED_UPDATE; }
    virtual void LateUpdate() { unused_ |= UNUSED_LATE_UPDATE; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D* /*other*/) { unused_ |= UNUSED_TRIGGER_STAY; }
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {
        unused_ |= UNUSED_COLLISION_STAY;
    }
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}

  private:
    friend class GameObject;
    friend class Engine;
    friend class Behaviour;
    friend class ComponentEvents;
    friend void Destroy(GameObject*, float);
    friend void Destroy(Component*, float);

    void Activate();    // Awake if needed, then OnEnable if enabled
    void Deactivate();  // OnDisable if it was enabled

    GameObject* gameObject_ = nullptr;
    std::size_t engineIndex_ = 0;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    bool switchedOff_ = false;  // a behaviour's own switch is off (asked for every frame)
    static constexpr std::uint8_t UNUSED_FIXED_UPDATE = 1;
    static constexpr std::uint8_t UNUSED_UPDATE = 2;
    static constexpr std::uint8_t UNUSED_LATE_UPDATE = 4;
    static constexpr std::uint8_t UNUSED_TRIGGER_STAY = 8;
    static constexpr std::uint8_t UNUSED_COLLISION_STAY = 16;
    std::uint8_t unused_ = 0;
    // Where the component waits in the engine's wake and start queues, so that leaving them
    // costs nothing however long they are.
    static constexpr std::size_t NOT_QUEUED = ~std::size_t{0};
    std::size_t pendingAwakeAt_ = NOT_QUEUED;
    std::size_t pendingStartAt_ = NOT_QUEUED;
};

/// A component that can be switched on and off.
class Behaviour : public Component {
  public:
    /// Its own switch (true at first), whatever the object's activity.
    bool enabled() const { return IsEnabledFlag(); }
    /// Switches it; on an awake, active object this runs OnEnable or OnDisable at once.
    void SetEnabled(bool enabled);
};

/// Lets engine systems (physics) deliver contact callbacks without being friends of every
/// component class.
class ComponentEvents final {
  public:
    static void TriggerEnter(Component* c, Collider2D* other) { c->OnTriggerEnter2D(other); }
    static void TriggerStay(Component* c, Collider2D* other) { c->OnTriggerStay2D(other); }
    static void TriggerExit(Component* c, Collider2D* other) { c->OnTriggerExit2D(other); }
    static void CollisionEnter(Component* c, const Collision2D& k) { c->OnCollisionEnter2D(k); }
    static void CollisionStay(Component* c, const Collision2D& k) { c->OnCollisionStay2D(k); }
    static void CollisionExit(Component* c, const Collision2D& k) { c->OnCollisionExit2D(k); }
    static bool IsGone(const Component* c) { return c->destroyPending_ || c->destroyed_; }
    /// Whether the component has shown that it ignores "stay" contacts of this kind (it reached
    /// the empty base version once), so they need not be delivered to it again.
    static bool IgnoresStay(const Component* c, bool trigger) {
        return (c->unused_ &
                (trigger ? Component::UNUSED_TRIGGER_STAY : Component::UNUSED_COLLISION_STAY)) != 0;
    }
};

namespace detail {

/// A value remembered per dynamic type, keyed on the type's identity (open addressing): what a
/// question about a component's class gives, asked once per class instead of once per call.
template <class V>
class TypeMemo final {
  public:
    /// The remembered value for `type`, or false when it has not been met.
    bool Find(const std::type_info* type, V& value) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = Hash(type) & mask;; i = (i + 1) & mask) {
            if (slots_[i].type == type) {
                value = slots_[i].value;
                return true;
            }
            if (!slots_[i].type)
                return false;
        }
    }
    void Insert(const std::type_info* type, V value) {
        if (2 * (count_ + 1) > slots_.size()) {
            std::vector<Slot> old(2 * slots_.size());
            old.swap(slots_);
            count_ = 0;
            for (const Slot& s : old)
                if (s.type)
                    Insert(s.type, s.value);
        }
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = Hash(type) & mask;
        while (slots_[i].type && slots_[i].type != type)
            i = (i + 1) & mask;
        if (!slots_[i].type)
            ++count_;
        slots_[i] = {type, value};
    }

  private:
    struct Slot {
        const std::type_info* type = nullptr;
        V value{};
    };
    static std::size_t Hash(const std::type_info* type) {
        return static_cast<std::size_t>(
            (reinterpret_cast<std::uintptr_t>(type) >> 4) * 0x9E3779B97F4A7C15ull >> 40);
    }

    std::vector<Slot> slots_ = std::vector<Slot>(32);
    std::size_t count_ = 0;
};

/// ComponentCast's answer for a dynamic type that is not a T.
inline constexpr std::ptrdiff_t CAST_FAILS = PTRDIFF_MIN;

}  // namespace detail

/// dynamic_cast<T*> of a component (nullptr stays nullptr), without the runtime library's walk
/// of the class tree and its name compares on every call: the answer depends only on the
/// component's dynamic type (component classes use no virtual inheritance), so each thread
/// remembers it, per target type, for every dynamic type it has met.
template <class T>
T* ComponentCast(const Component* c) {
    using Target = std::remove_cv_t<T>;
    static_assert(std::is_polymorphic_v<Target>);
    if (!c)
        return nullptr;
    // The offset from the component to its T part, or CAST_FAILS, for each dynamic type met.
    thread_local detail::TypeMemo<std::ptrdiff_t> cache;
    const std::type_info* type = &typeid(*c);
    std::ptrdiff_t offset = 0;
    if (!cache.Find(type, offset)) {
        const auto* cast = dynamic_cast<const Target*>(c);
        offset = cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(c)
                      : detail::CAST_FAILS;
        cache.Insert(type, offset);
    }
    if (offset == detail::CAST_FAILS)
        return nullptr;
    return reinterpret_cast<Target*>(const_cast<char*>(reinterpret_cast<const char*>(c) + offset));
}

}  // namespace platform

#include "platform/scene/GameObject.h"
