#pragma once
// The engine: owns every scene object, runs one frame at a time and hosts the systems (physics,
// tweens, rendering, input) that plug into the frame. One frame:
//   systems' PreFrame (input);  pending Starts;
//   fixed steps of 0.02 s of scaled time (none while the time scale is 0):
//       systems' FixedStep (physics step and its contact callbacks), then FixedUpdate;
//   pending Starts; Update; routines and scheduled calls; LateUpdate;
//   systems' LateFrame (tweens); destruction of what was destroyed; a requested scene load;
//   systems' Render.
// The run loop decides the clock: the window passes measured real time, headless runs and tests
// pass exact amounts (engine.Step(1.0f / 60)), so the same touches give the same game.

#include <cstdint>
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/time/Scheduler.h"

namespace platform {

/// A part of the engine that takes part in every frame.
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    /// Lower runs first within each phase.
    virtual int Order() const { return 0; }
    virtual void PreFrame() {}
    virtual void FixedStep(float /*dtSeconds*/) {}
    virtual void LateFrame() {}
    virtual void Render() {}
    /// After the objects of the old scene have been destroyed, before the new one is built.
    virtual void SceneUnloaded() {}
};

class Engine final {
  public:
    /// Becomes the current engine. Resets the clocks.
    Engine();
    /// Destroys every object (OnDisable/OnDestroy run) and stops being current.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    /// Runs one frame that took `unscaledSeconds` of real time.
    void Step(float unscaledSeconds);
    void RunFrames(int frames, float frameSeconds = 1.0f / 60.0f);
    /// Runs frames of `frameSeconds` until `seconds` of real time have passed.
    void RunSeconds(float seconds, float frameSeconds = 1.0f / 60.0f);

    /// The system of this type, created on first use.
    template <class T>
    T& System();
    template <class T>
    T* FindSystem() const;

    Scheduler& scheduler() { return scheduler_; }

    /// Tells every active component that the window gained or lost focus.
    void SetFocus(bool hasFocus);

    std::size_t ObjectCount() const;
    /// Every live component, in creation order (entries may be null until the frame ends).
    const std::vector<Component*>& AllComponents() const { return components_; }
    /// Objects that have no parent.
    std::vector<GameObject*> RootObjects() const;

    /// Template building: components added between Begin and End wake together at the end.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    bool IsBuilding() const { return buildDepth_ > 0; }

    /// Destroys every object that does not survive scene loads, now.
    void DestroySceneObjects();

  private:
    friend class GameObject;
    friend class Component;
    friend class Behaviour;
    friend void Destroy(GameObject*, float);
    friend void Destroy(Component*, float);
    friend void DestroyImmediate(GameObject*);

    GameObject* Adopt(std::unique_ptr<GameObject> object);
    void RegisterComponent(Component* c);
    void QueueStart(Component* c);
    void RunPendingStarts();
    /// Drops a component that is going away from the wake and start queues.
    void ForgetPending(Component* c);
    void RunFixedSteps();
    void ProcessDestroys();
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* c);
    void Compact();
    /// Calls one per-frame moment on the components of a ticking list.
    template <class Call>
    void Tick(std::vector<std::size_t>& list, std::uint8_t unusedFlag, Call call);
    void AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    /// Positions in components_ of the components that may use FixedUpdate, Update and
    /// LateUpdate (in creation order); one that reaches the empty base version leaves its list.
    std::vector<std::size_t> ticking_[3];
    /// The per-frame moment of each ticking list: FixedUpdate, Update, LateUpdate.
    static const std::uint8_t TICK_FLAGS[3];
    std::vector<Component*> pendingAwake_;
    std::vector<Component*> pendingStart_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    struct Delayed {
        Ref<GameObject> object;
        Ref<Component> component;
        double at;
    };
    std::vector<Delayed> delayedDestroys_;
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineSystem>>> systems_;
    Scheduler scheduler_;
    double fixedAccumulator_ = 0.0;
    int buildDepth_ = 0;
    bool needsCompact_ = false;
    // The first emptied places in components_ and objects_: Compact leaves what is before them.
    static constexpr std::size_t NO_HOLE = ~std::size_t{0};
    std::size_t firstComponentHole_ = NO_HOLE;
    std::size_t firstObjectHole_ = NO_HOLE;
    /// Compact's new position of each place from the first hole on (NO_HOLE: gone).
    std::vector<std::size_t> moved_;
    bool shuttingDown_ = false;
};

template <class T>
T* Engine::FindSystem() const {
    // Asked for on every body and collider change: the type's own name first, which matches
    // without comparing strings, then the full comparison.
    const char* name = typeid(T).name();
    for (auto& [type, sys] : systems_)
        if (type.name() == name)
            return static_cast<T*>(sys.get());
    for (auto& [type, sys] : systems_)
        if (type == std::type_index(typeid(T)))
            return static_cast<T*>(sys.get());
    return nullptr;
}

template <class T>
T& Engine::System() {
    if (T* found = FindSystem<T>())
        return *found;
    auto sys = std::make_unique<T>();
    T* raw = sys.get();
    AddSystem(std::type_index(typeid(T)), std::move(sys));
    return *raw;
}

/// The first active component of this type among loaded objects, or nullptr.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    if (!Engine::HasCurrent())
        return nullptr;
    for (Component* c : Engine::Current().AllComponents()) {
        if (!c || c->IsDestroyed())
            continue;
        if (!includeInactive && !c->gameObject()->activeInHierarchy())
            continue;
        if (auto* t = ComponentCast<T>(c))
            return t;
    }
    return nullptr;
}

/// Every component of this type among loaded objects.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    if (!Engine::HasCurrent())
        return out;
    for (Component* c : Engine::Current().AllComponents()) {
        if (!c || c->IsDestroyed())
            continue;
        if (!includeInactive && !c->gameObject()->activeInHierarchy())
            continue;
        if (auto* t = ComponentCast<T>(c))
            out.push_back(t);
    }
    return out;
}

}  // namespace platform
