/*
 * Builds scene objects and hands them to the engine, keeps a cached active flag on each, and turns
 * changes of activity into Activate and Deactivate calls. A change runs in two passes:
 * RefreshActiveInHierarchy rewrites the cached flags of the subtree, then HierarchyActivityChanged
 * compares the result with the state saved beforehand and PropagateActivity makes the calls.
 * Callbacks therefore see flags that already agree with one another. The searches walk the same
 * tree, an object's own components before its children's.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <span>

#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

namespace platform {

GameObject::GameObject(std::string objectName, std::unique_ptr<Transform> transform)
    : name(std::move(objectName)) {
    transform_ = transform.get();
    transform->gameObject_ = this;
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string objectName, Transform* parent) {
    return Register(std::unique_ptr<GameObject>(
                        new GameObject(std::move(objectName), std::make_unique<Transform>())),
                    parent);
}

GameObject* GameObject::Register(std::unique_ptr<GameObject> object, Transform* parent) {
    Engine& engine = Engine::Current();
    GameObject* g = engine.Adopt(std::move(object));
    engine.RegisterComponent(g->transform_);
    // The transform does not pass through AttachComponent, so it is marked here as already awake
    // and started.
    g->transform_->awoken_ = true;
    g->transform_->started_ = true;
    if (parent) {
        g->transform_->parent_ = parent;
        parent->AddChild(g->transform_);
        // An object starts out with its cached flag true. Under an inactive parent this makes it
        // false before other components are attached, so AttachComponent leaves them asleep.
        g->RefreshActiveInHierarchy();
        // New objects take the layer of their parent, as objects made in a template would.
        g->layer = parent->gameObject()->layer;
    }
    return g;
}

GameObject* GameObject::Find(const std::string& objectName) {
    if (!Engine::HasCurrent())
        return nullptr;
    for (Component* c : Engine::Current().AllComponents()) {
        auto* t = ComponentCast<Transform>(c);
        if (!t || t->IsDestroyed())
            continue;
        GameObject* g = t->gameObject();
        if (g->name == objectName && g->activeInHierarchy())
            return g;
    }
    return nullptr;
}

// Relies on the children agreeing with this object's cached flag before the change. With A above B
// above C and B itself switched off, switching A on updates A, finds B still false and stops
// there, so C is not visited.
void GameObject::RefreshActiveInHierarchy() {
    const GameObject* parent = parentObject();
    const bool now = activeSelf_ && (!parent || parent->activeInHierarchy_);
    if (now == activeInHierarchy_)
        return;  // the subtree below already agrees
    activeInHierarchy_ = now;
    for (Transform* child : transform_->children())
        child->gameObject()->RefreshActiveInHierarchy();
}

GameObject* GameObject::parentObject() const {
    Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    Engine& engine = Engine::Current();
    engine.RegisterComponent(raw);
    if (engine.IsBuilding()) {
        raw->pendingAwakeAt_ = engine.pendingAwake_.size();
        engine.pendingAwake_.push_back(raw);
    } else if (activeInHierarchy()) {
        raw->Activate();
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    // Must be read before the flags change. Under an inactive parent the state is false before and
    // after, so only activeSelf_ changes and no callbacks run.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    HierarchyActivityChanged(was);
}

void GameObject::HierarchyActivityChanged(bool wasActiveInHierarchy) {
    const bool now = activeInHierarchy();
    if (now == wasActiveInHierarchy)
        return;
    // While a template is being built nothing wakes; EndBuild sorts it out.
    if (Engine::Current().IsBuilding() && now)
        return;
    PropagateActivity(now);
}

void GameObject::PropagateActivity(bool nowActive) {
    // An object waiting to be destroyed is not woken again, nor is anything below it by this walk;
    // deactivation still goes through.
    if (destroyPending_ && nowActive)
        return;
    // Callbacks may add components (at the end, where this walk does not reach: an object
    // that is active wakes what is added to it at once) but never remove one before the end of
    // the frame, so the first `count` stay where they are.
    Engine& engine = Engine::Current();
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Looked up by index each time, since a callback that adds a component can reallocate the
        // vector and would break an iterator.
        Component* c = components_[i].get();
        if (c->destroyed_)
            continue;
        if (nowActive) {
            if (!engine.IsBuilding())
                c->Activate();
        } else {
            c->Deactivate();
            // Comes after Deactivate, so a routine started while the component is being disabled
            // is stopped with the rest.
            engine.scheduler().StopAll(c);
        }
    }
    // Callbacks may also move children: walk the children there were, from a copy (on the
    // stack for the few that objects usually have).
    const std::vector<Transform*>& live = transform_->children();
    constexpr std::size_t FEW = 8;
    std::array<Transform*, FEW> few;
    std::vector<Transform*> many;
    std::span<Transform* const> kids;
    // Eight children fit on the stack and nine go to the vector; kids views whichever was filled,
    // so both must outlive the loop.
    if (live.size() <= FEW) {
        std::copy(live.begin(), live.end(), few.begin());
        kids = {few.data(), live.size()};
    } else {
        many = live;
        kids = many;
    }
    for (Transform* t : kids) {
        GameObject* child = t->gameObject();
        if (child->activeSelf_)
            child->PropagateActivity(nowActive);
    }
}

void GameObject::CollectSubtree(std::vector<GameObject*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy())
        return;
    out.push_back(const_cast<GameObject*>(this));
    for (Transform* t : transform_->children()) {
        GameObject* child = t->gameObject();
        if (!includeInactive && !child->activeSelf_)
            continue;
        child->CollectSubtree(out, includeInactive);
    }
}

// The type test comes in as a plain function pointer, so one recursion serves every component
// type. The active filter looks at objects only: a component's own enabled flag is not checked.
Component* GameObject::FindInSubtree(bool includeInactive, bool (*match)(const Component*)) const {
    if (!includeInactive && !activeInHierarchy())
        return nullptr;
    for (auto& c : components_)
        if (match(c.get()))
            return c.get();
    for (Transform* t : transform_->children()) {
        GameObject* child = t->gameObject();
        if (!includeInactive && !child->activeSelf_)
            continue;
        if (Component* found = child->FindInSubtree(includeInactive, match))
            return found;
    }
    return nullptr;
}

void GameObject::FindAllInSubtree(bool includeInactive, bool (*match)(const Component*),
                                  std::vector<Component*>& out) const {
    if (!includeInactive && !activeInHierarchy())
        return;
    for (auto& c : components_)
        if (match(c.get()))
            out.push_back(c.get());
    for (Transform* t : transform_->children()) {
        GameObject* child = t->gameObject();
        if (!includeInactive && !child->activeSelf_)
            continue;
        child->FindAllInSubtree(includeInactive, match, out);
    }
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object)
        return;
    // The mark goes on the topmost ancestor, so a call on a child covers its whole tree and leaves
    // the child's own mark as it was.
    GameObject* root = object->transform()->root()->gameObject();
    root->dontDestroyOnLoad_ = true;
}

}  // namespace platform
