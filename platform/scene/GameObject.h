#pragma once
// Scene objects: a name, a layer, an active flag, a Transform and the components they own.
// The engine owns every object; everyone else holds a Ref or a pointer for the length of a call.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/scene/Component.h"

namespace platform {

class Transform;

class GameObject final : public Object {
  public:
    /// Creates an active object at the origin, under `parent` if given. Inside Instantiate its
    /// components wake when the whole template has been built.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    /// Creates an object whose transform is of a derived type (the interface's RectTransform).
    template <class TransformType>
    static GameObject* CreateWith(std::string name, Transform* parent = nullptr);
    /// The first active object with this name, or nullptr.
    static GameObject* Find(const std::string& name);

    ~GameObject() override;

    std::string name;
    int layer = 0;
    std::string tag;

    Transform* transform() const { return transform_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// Searches this object, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// Searches this object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activating wakes and enables its components (and its children's); deactivating
    /// disables them and stops their routines.
    void SetActive(bool active);

    /// True once Destroy was called (the object goes at the end of the frame).
    bool IsDestroyed() const { return destroyPending_; }
    bool survivesSceneLoad() const { return dontDestroyOnLoad_; }

    /// The parent's object, or nullptr at the root.
    GameObject* parentObject() const;
    /// This object and all its descendants, depth first.
    void CollectSubtree(std::vector<GameObject*>& out, bool includeInactive = true) const;

  private:
    friend class Engine;
    friend class Transform;
    friend void DontDestroyOnLoad(GameObject*);
    friend void Destroy(GameObject*, float);
    friend void Destroy(Component*, float);

    GameObject(std::string name, std::unique_ptr<Transform> transform);
    static GameObject* Register(std::unique_ptr<GameObject> object, Transform* parent);
    void AttachComponent(std::unique_ptr<Component> c);
    Component* FindInSubtree(bool includeInactive, bool (*match)(const Component*)) const;
    void FindAllInSubtree(bool includeInactive, bool (*match)(const Component*),
                          std::vector<Component*>& out) const;
    /// Called after the hierarchy above changed; fires enable/disable moments if needed.
    void HierarchyActivityChanged(bool wasActiveInHierarchy);
    /// Recomputes activeInHierarchy_ here and below after a change of activity or parent.
    void RefreshActiveInHierarchy();
    void PropagateActivity(bool nowActive);

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::size_t engineIndex_ = 0;
    bool activeSelf_ = true;
    // activeSelf of this object and every parent, kept up to date by SetActive and re-parenting
    // (asked for by every component every frame, so not walked each time).
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool dontDestroyOnLoad_ = false;
};

/// Destroys the object and its descendants at the end of the frame, or after `delaySeconds` of
/// scaled time. Destroying twice is harmless.
void Destroy(GameObject* object, float delaySeconds = 0.0f);
/// Removes one component at the end of the frame.
void Destroy(Component* component, float delaySeconds = 0.0f);
/// Destroys at once: OnDisable and OnDestroy run now and Refs read as empty on return.
void DestroyImmediate(GameObject* object);
/// Keeps the object (its root) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

// ---- template definitions -------------------------------------------------------------------

template <class TransformType>
GameObject* GameObject::CreateWith(std::string objectName, Transform* parent) {
    static_assert(std::is_base_of_v<Transform, TransformType>);
    std::unique_ptr<Transform> t = std::make_unique<TransformType>();
    return Register(
        std::unique_ptr<GameObject>(new GameObject(std::move(objectName), std::move(t))), parent);
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    // A type that declares none of the per-frame moments is never asked for them (most
    // components: renderers, colliders, inactive pooled objects). `&T::Update` names the base
    // version exactly when no class between T and Component declares one; an override that
    // is not accessible from here counts as declared.
    if constexpr (requires {
                      requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
                  })
        raw->unused_ |= Component::UNUSED_FIXED_UPDATE;
    if constexpr (requires {
                      requires std::is_same_v<decltype(&T::Update), void (Component::*)()>;
                  })
        raw->unused_ |= Component::UNUSED_UPDATE;
    if constexpr (requires {
                      requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
                  })
        raw->unused_ |= Component::UNUSED_LATE_UPDATE;
    AttachComponent(std::move(c));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = ComponentCast<T>(c.get()))
            return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = ComponentCast<T>(c.get()))
            out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    return ComponentCast<T>(FindInSubtree(
        includeInactive, [](const Component* c) { return ComponentCast<T>(c) != nullptr; }));
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> found;
    FindAllInSubtree(
        includeInactive, [](const Component* c) { return ComponentCast<T>(c) != nullptr; }, found);
    std::vector<T*> out;
    out.reserve(found.size());
    for (Component* c : found)
        out.push_back(ComponentCast<T>(c));
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parentObject())
        if (T* t = g->GetComponent<T>())
            return t;
    return nullptr;
}

inline bool Component::isActiveAndEnabled() const {
    return !destroyed_ && IsEnabledFlag() && gameObject_->activeInHierarchy();
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace platform
