#include "platform/scene/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/base/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace platform {

const std::uint8_t Engine::TICK_FLAGS[3] = {
    Component::UNUSED_FIXED_UPDATE, Component::UNUSED_UPDATE, Component::UNUSED_LATE_UPDATE};

namespace {
Engine* g_current = nullptr;
constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;
}  // namespace

Engine::Engine() {
    assert(!g_current && "only one engine at a time");
    g_current = this;
    Time::ResetForTests();
}

Engine::~Engine() {
    shuttingDown_ = true;
    for (auto& root : RootObjects())
        DestroyNow(root);
    Compact();
    systems_.clear();
    SceneManager::ResetForTests();
    g_current = nullptr;
}

Engine& Engine::Current() {
    assert(g_current && "no engine");
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

void Engine::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system) {
    systems_.emplace_back(type, std::move(system));
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](auto& a, auto& b) { return a.second->Order() < b.second->Order(); });
}

GameObject* Engine::Adopt(std::unique_ptr<GameObject> object) {
    object->engineIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    return objects_.back().get();
}

void Engine::RegisterComponent(Component* c) {
    c->engineIndex_ = components_.size();
    components_.push_back(c);
    for (int k = 0; k < 3; ++k)
        if (!(c->unused_ & TICK_FLAGS[k]))
            ticking_[k].push_back(c->engineIndex_);
}

template <class Call>
void Engine::Tick(std::vector<std::size_t>& list, std::uint8_t unusedFlag, Call call) {
    // Entries of components that are gone or turned out not to use this moment are dropped as
    // the list is walked; components made meanwhile are appended and kept for the next pass.
    const std::size_t n = list.size();
    std::size_t write = 0;
    for (std::size_t read = 0; read < n; ++read) {
        const std::size_t index = list[read];
        Component* c = index < components_.size() ? components_[index] : nullptr;
        if (!c || (c->unused_ & unusedFlag))
            continue;
        list[write++] = index;
        if (c->started_ && !c->destroyPending_ && c->isActiveAndEnabled())
            call(c);
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(write),
               list.begin() + static_cast<std::ptrdiff_t>(n));
}

void Engine::QueueStart(Component* c) {
    if (c->startQueued_ || c->started_)
        return;
    c->startQueued_ = true;
    c->pendingStartAt_ = pendingStart_.size();
    pendingStart_.push_back(c);
}

void Engine::EndBuild() {
    assert(buildDepth_ > 0);
    if (--buildDepth_ > 0)
        return;
    // Wake what the templates made, in creation order, once everything is wired.
    // Entries of components destroyed meanwhile are nulled by ForgetPending; the list may grow
    // while it is walked (an Awake that instantiates more).
    for (std::size_t i = 0; i < pendingAwake_.size(); ++i) {
        Component* c = pendingAwake_[i];
        pendingAwake_[i] = nullptr;  // a nested build walks the same list
        if (c)
            c->pendingAwakeAt_ = Component::NOT_QUEUED;
        if (!c || c->destroyed_ || c->destroyPending_)
            continue;
        if (c->gameObject()->activeInHierarchy())
            c->Activate();
    }
    pendingAwake_.clear();
}

void Engine::ForgetPending(Component* c) {
    if (c->pendingAwakeAt_ < pendingAwake_.size() && pendingAwake_[c->pendingAwakeAt_] == c)
        pendingAwake_[c->pendingAwakeAt_] = nullptr;
    if (c->pendingStartAt_ < pendingStart_.size() && pendingStart_[c->pendingStartAt_] == c)
        pendingStart_[c->pendingStartAt_] = nullptr;
    c->pendingAwakeAt_ = c->pendingStartAt_ = Component::NOT_QUEUED;
}

void Engine::RunPendingStarts() {
    // Walked by index: a Start may queue more starts, or destroy components still waiting.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c || c->destroyed_)
            continue;
        c->pendingStartAt_ = Component::NOT_QUEUED;
        c->startQueued_ = false;
        if (c->started_ || c->destroyPending_)
            continue;
        if (!c->isActiveAndEnabled())
            continue;  // queued again by the next OnEnable
        c->started_ = true;
        c->Start();
    }
    pendingStart_.clear();
}

void Engine::RunFixedSteps() {
    fixedAccumulator_ += Time::deltaTime();
    const double step = Time::fixedDeltaTime();
    int steps = 0;
    while (fixedAccumulator_ + 1e-9 >= step && step > 0.0) {
        fixedAccumulator_ -= step;
        if (++steps > MAX_FIXED_STEPS_PER_FRAME) {
            fixedAccumulator_ = 0.0;  // a stall: drop the backlog rather than spiral
            break;
        }
        Time::BeginFixedStep();
        for (auto& [type, sys] : systems_)
            sys->FixedStep(static_cast<float>(step));
        Tick(ticking_[0], TICK_FLAGS[0], [](Component* c) { c->FixedUpdate(); });
        Time::EndFixedStep();
    }
}

void Engine::Step(float unscaledSeconds) {
    Time::BeginFrame(unscaledSeconds);
    for (auto& [type, sys] : systems_)
        sys->PreFrame();
    RunPendingStarts();
    RunFixedSteps();
    RunPendingStarts();

    Tick(ticking_[1], TICK_FLAGS[1], [](Component* c) { c->Update(); });
    scheduler_.Tick();
    Tick(ticking_[2], TICK_FLAGS[2], [](Component* c) { c->LateUpdate(); });
    for (auto& [type, sys] : systems_)
        sys->LateFrame();
    ProcessDestroys();
    if (SceneManager::HasPendingLoad()) {
        SceneManager::PerformPendingLoad();
        // The new scene's objects get their Start before it is first drawn, so a freshly
        // loaded scene never shows a frame of objects that have not set themselves up.
        RunPendingStarts();
        ProcessDestroys();
    }
    for (auto& [type, sys] : systems_)
        sys->Render();
}

void Engine::RunFrames(int frames, float frameSeconds) {
    for (int i = 0; i < frames; ++i)
        Step(frameSeconds);
}

void Engine::RunSeconds(float seconds, float frameSeconds) {
    const double end = Time::unscaledTimeAsDouble() + seconds - 1e-6;
    while (Time::unscaledTimeAsDouble() < end)
        Step(frameSeconds);
}

void Engine::SetFocus(bool hasFocus) {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && !c->destroyPending_ && c->isActiveAndEnabled())
            c->OnApplicationFocus(hasFocus);
    }
}

std::size_t Engine::ObjectCount() const {
    return static_cast<std::size_t>(
        std::count_if(objects_.begin(), objects_.end(), [](auto& o) { return o != nullptr; }));
}

std::vector<GameObject*> Engine::RootObjects() const {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (o && !o->transform()->parent())
            roots.push_back(o.get());
    return roots;
}

void Engine::DestroySceneObjects() {
    for (GameObject* root : RootObjects())
        if (!root->dontDestroyOnLoad_)
            DestroyNow(root);
    Compact();
    for (auto& [type, sys] : systems_)
        sys->SceneUnloaded();
}

void Engine::ProcessDestroys() {
    if (!delayedDestroys_.empty()) {
        const double now = Time::timeAsDouble();
        std::vector<Delayed> due;
        std::erase_if(delayedDestroys_, [&](Delayed& d) {
            if (d.at > now)
                return false;
            due.push_back(std::move(d));
            return true;
        });
        for (auto& d : due) {
            if (d.object)
                Destroy(d.object.get());
            if (d.component)
                Destroy(d.component.get());
        }
    }
    // Destruction callbacks may destroy more; keep going until nothing is left.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& c : comps)
            if (c)
                DestroyComponentNow(c.get());
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& o : objs)
            if (o)
                DestroyNow(o.get());
    }
    if (needsCompact_)
        Compact();
}

void Engine::DestroyComponentNow(Component* c) {
    if (c->destroyed_)
        return;
    if (ComponentCast<Transform>(c))
        return;  // a transform goes with its object
    c->destroyPending_ = true;
    c->Deactivate();
    if (c->awoken_)
        c->OnDestroy();
    c->destroyed_ = true;
    ForgetPending(c);
    scheduler_.ForgetOwner(c);
    components_[c->engineIndex_] = nullptr;
    firstComponentHole_ = std::min(firstComponentHole_, c->engineIndex_);
    GameObject* g = c->gameObject();
    std::erase_if(g->components_, [&](auto& p) { return p.get() == c; });
    needsCompact_ = true;
}

void Engine::DestroyNow(GameObject* object) {
    if (!object || objects_[object->engineIndex_].get() != object)
        return;
    std::vector<GameObject*> subtree;
    object->CollectSubtree(subtree, true);
    for (GameObject* g : subtree)
        g->destroyPending_ = true;
    for (GameObject* g : subtree)
        for (auto& c : g->components_)
            c->destroyPending_ = true;
    // OnDisable for the whole subtree first, then OnDestroy, as one removal.
    for (GameObject* g : subtree)
        for (std::size_t i = 0; i < g->components_.size(); ++i)
            g->components_[i]->Deactivate();
    for (GameObject* g : subtree)
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->awoken_ && !c->destroyed_)
                c->OnDestroy();
        }
    for (GameObject* g : subtree)
        for (auto& c : g->components_) {
            c->destroyed_ = true;
            ForgetPending(c.get());
            scheduler_.ForgetOwner(c.get());
            components_[c->engineIndex_] = nullptr;
            firstComponentHole_ = std::min(firstComponentHole_, c->engineIndex_);
        }
    if (Transform* p = object->transform()->parent())
        p->RemoveChild(object->transform());
    object->transform()->parent_ = nullptr;
    // Children first so that nobody points at a freed parent while going.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        std::size_t index = (*it)->engineIndex_;
        objects_[index].reset();
        firstObjectHole_ = std::min(firstObjectHole_, index);
    }
    needsCompact_ = true;
}

void Engine::Compact() {
    needsCompact_ = false;
    // Places before the first hole keep their components; the rest close up in order.
    const std::size_t from = std::min(firstComponentHole_, components_.size());
    firstComponentHole_ = NO_HOLE;
    const std::size_t n = components_.size();
    moved_.assign(n - from, NO_HOLE);
    std::size_t write = from;
    for (std::size_t read = from; read < n; ++read) {
        Component* c = components_[read];
        if (!c)
            continue;
        moved_[read - from] = write;
        c->engineIndex_ = write;
        components_[write++] = c;
    }
    components_.resize(write);
    // The lists hold positions in components_, in increasing order: those from the first hole
    // on follow their components, and the places emptied leave.
    for (auto& list : ticking_) {
        auto out = std::lower_bound(list.begin(), list.end(), from);
        for (auto in = out; in != list.end(); ++in) {
            const std::size_t at = *in - from;
            if (at < moved_.size() && moved_[at] != NO_HOLE)
                *out++ = moved_[at];
        }
        list.erase(out, list.end());
    }
    const std::size_t objectsFrom = std::min(firstObjectHole_, objects_.size());
    firstObjectHole_ = NO_HOLE;
    auto firstObject = objects_.begin() + static_cast<std::ptrdiff_t>(objectsFrom);
    objects_.erase(std::remove(firstObject, objects_.end(), nullptr), objects_.end());
    for (std::size_t i = objectsFrom; i < objects_.size(); ++i)
        objects_[i]->engineIndex_ = i;
}

void Destroy(GameObject* object, float delaySeconds) {
    if (!object || object->destroyPending_)
        return;
    Engine& e = Engine::Current();
    if (delaySeconds > 0.0f) {
        e.delayedDestroys_.push_back({object, nullptr, Time::timeAsDouble() + delaySeconds});
        return;
    }
    // A cut destroys hundreds of markers in a row: the list's storage is kept between calls (a
    // call made from inside this one starts from an empty list).
    static std::vector<GameObject*> spare;
    std::vector<GameObject*> subtree = std::move(spare);
    subtree.clear();
    object->CollectSubtree(subtree, true);
    for (GameObject* g : subtree) {
        g->destroyPending_ = true;
        for (auto& c : g->components_) {
            c->destroyPending_ = true;
            e.scheduler_.ForgetOwner(c.get());  // no routine of a dying object runs again
        }
    }
    e.destroyQueue_.push_back(object);
    spare = std::move(subtree);
}

void Destroy(Component* component, float delaySeconds) {
    if (!component || component->destroyPending_)
        return;
    if (ComponentCast<Transform>(component))
        return;
    Engine& e = Engine::Current();
    if (delaySeconds > 0.0f) {
        e.delayedDestroys_.push_back({nullptr, component, Time::timeAsDouble() + delaySeconds});
        return;
    }
    component->destroyPending_ = true;
    e.scheduler_.ForgetOwner(component);
    e.componentDestroyQueue_.push_back(component);
}

void DestroyImmediate(GameObject* object) {
    if (!object)
        return;
    Engine& e = Engine::Current();
    // No compaction here: the frame loop may be iterating; the end of the frame compacts.
    e.DestroyNow(object);
}

}  // namespace platform
