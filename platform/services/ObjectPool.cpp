#include "platform/services/ObjectPool.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

struct Pool {
    Template source;
    // Idle instances, the last parked on top. Entries of instances destroyed while idle stay
    // until they come to the top (or a count asks), so taking and returning cost the same
    // however many instances wait.
    std::vector<Ref<GameObject>> idle;
    std::vector<Ref<GameObject>> all;
};

struct Owner {
    Pool* pool = nullptr;  // the map's nodes do not move
    bool idle = false;
};

struct State {
    std::unordered_map<std::string, Pool> pools;
    // Instance id -> its pool and whether it is idle, for Despawn. Entries of destroyed objects
    // are dropped when the map has grown past twice its live size.
    std::unordered_map<std::uint64_t, Owner> owner;
    std::size_t ownerSweepAt = 64;
    Ref<GameObject> root;
    // The pool PoolFor found last, and its template's name.
    Pool* last = nullptr;
    std::string lastName;
};

State& S() {
    static State state;
    return state;
}

bool Gone(const Ref<GameObject>& r) {
    return !r || r->IsDestroyed();
}

void Prune(std::vector<Ref<GameObject>>& refs) {
    std::erase_if(refs, Gone);
}

Transform* IdleRoot() {
    State& s = S();
    if (!s.root || s.root->IsDestroyed()) {
        GameObject* root = GameObject::Create("ObjectPool");
        DontDestroyOnLoad(root);
        s.root = root;
    }
    return s.root->transform();
}

void SweepOwners() {
    State& s = S();
    if (s.owner.size() < s.ownerSweepAt)
        return;
    std::size_t live = 0;
    for (auto& [name, pool] : s.pools) {
        Prune(pool.all);
        live += pool.all.size();
    }
    std::unordered_map<std::uint64_t, Owner> kept;
    kept.reserve(live);
    for (auto& [name, pool] : s.pools)
        for (const Ref<GameObject>& r : pool.all) {
            const auto it = s.owner.find(r->GetInstanceID());
            kept.emplace(r->GetInstanceID(), Owner{&pool, it != s.owner.end() && it->second.idle});
        }
    s.owner = std::move(kept);
    s.ownerSweepAt = std::max<std::size_t>(64, 2 * live);
}

Pool& PoolFor(const Template& t) {
    State& s = S();
    // Spawns come in runs of one template (a cut frees hundreds of balls): keep the last pool.
    if (s.last && s.lastName == t.name)
        return *s.last;
    Pool& pool = s.pools[t.name];
    if (!pool.source)
        pool.source = t;
    s.last = &pool;
    s.lastName = t.name;
    return pool;
}

GameObject* Build(Pool& pool, glm::vec3 position, glm::quat rotation, Transform* parent) {
    GameObject* object = Instantiate(pool.source, position, rotation, parent);
    if (!object)
        return nullptr;
    pool.all.emplace_back(object);
    S().owner.emplace(object->GetInstanceID(), Owner{&pool, false});
    SweepOwners();
    return object;
}

void Prefetch(const void* at, std::size_t bytes) {
    constexpr std::size_t LINE = 64;
    const auto* p = static_cast<const char*>(at);
    for (std::size_t i = 0; i < bytes; i += LINE)
        __builtin_prefetch(p + i);
}

// Spawns come in runs (a cut frees hundreds of balls in a row), and an idle instance's parts lie
// here and there on the heap, so each would wait for memory in turn. While one instance is
// taken, the parts of the next few are asked for ahead, one step deeper for each nearer one:
// their memory is on its way while this one is set up. A hint to the processor only: what is
// read here is what taking those instances reads anyway, and nothing is changed.
void LookAhead(const Pool& pool) {
    const std::size_t n = pool.idle.size();
    if (n >= 3)
        if (const GameObject* far = pool.idle[n - 3].get())
            Prefetch(far, sizeof(GameObject));
    if (n >= 2)
        if (const GameObject* mid = pool.idle[n - 2].get()) {
            Prefetch(mid->transform(), sizeof(Transform));
            Prefetch(mid->components().data(), mid->components().size() * sizeof(void*));
        }
    if (n >= 1)
        if (const GameObject* near = pool.idle[n - 1].get()) {
            for (const auto& c : near->components())
                Prefetch(c.get(), 2 * 64);
            for (const Transform* child : near->transform()->children())
                Prefetch(child->gameObject(), sizeof(GameObject));
        }
}

void Park(Pool& pool, GameObject* object) {
    object->SetActive(false);
    object->transform()->SetParent(IdleRoot(), true);
    pool.idle.emplace_back(object);
    S().owner[object->GetInstanceID()] = Owner{&pool, true};
}

}  // namespace

void ObjectPool::Register(const Template& t, int preCreate) {
    if (!t) {
        Log::Warning("ObjectPool: cannot register an empty template");
        return;
    }
    Pool& pool = PoolFor(t);
    Prune(pool.idle);
    for (int i = static_cast<int>(pool.idle.size()); i < preCreate; ++i) {
        if (GameObject* object = Build(pool, {}, glm::quat(1, 0, 0, 0), IdleRoot()))
            Park(pool, object);
    }
}

GameObject* ObjectPool::Spawn(const Template& t, glm::vec3 position, glm::quat rotation,
                              Transform* parent) {
    return Spawn(t, position, rotation, parent, {});
}

GameObject* ObjectPool::Spawn(const Template& t, glm::vec3 position, glm::quat rotation,
                              Transform* parent, const std::function<void(GameObject&)>& prepare) {
    if (!t)
        return nullptr;
    Pool& pool = PoolFor(t);
    while (!pool.idle.empty() && Gone(pool.idle.back()))
        pool.idle.pop_back();
    if (pool.idle.empty()) {
        GameObject* made = Build(pool, position, rotation, parent);
        if (made && prepare)
            prepare(*made);
        return made;
    }
    GameObject* object = pool.idle.back().get();
    pool.idle.pop_back();
    LookAhead(pool);
    S().owner[object->GetInstanceID()].idle = false;
    object->transform()->SetParentAndPose(parent, position, rotation);
    if (prepare)
        prepare(*object);
    object->SetActive(true);
    return object;
}

GameObject* ObjectPool::Spawn(const std::string& templateName, glm::vec3 position,
                              glm::quat rotation, Transform* parent) {
    auto it = S().pools.find(templateName);
    if (it != S().pools.end())
        return Spawn(it->second.source, position, rotation, parent);
    if (const Template* t = Resources::FindTemplate(templateName))
        return Spawn(*t, position, rotation, parent);
    Log::WarningF("ObjectPool: no template named '{}'", templateName);
    return nullptr;
}

void ObjectPool::Despawn(GameObject* object) {
    if (!object || object->IsDestroyed())
        return;
    State& s = S();
    auto it = s.owner.find(object->GetInstanceID());
    if (it == s.owner.end()) {
        Destroy(object);
        return;
    }
    if (!it->second.idle)
        Park(*it->second.pool, object);
}

bool ObjectPool::IsPooled(const GameObject* object) {
    return object && !object->IsDestroyed() && S().owner.contains(object->GetInstanceID());
}

int ObjectPool::IdleCount(const std::string& templateName) {
    auto it = S().pools.find(templateName);
    if (it == S().pools.end())
        return 0;
    Prune(it->second.idle);
    return static_cast<int>(it->second.idle.size());
}

int ObjectPool::InstanceCount(const std::string& templateName) {
    auto it = S().pools.find(templateName);
    if (it == S().pools.end())
        return 0;
    Prune(it->second.all);
    return static_cast<int>(it->second.all.size());
}

void ObjectPool::ResetForTests() {
    State& s = S();
    s.pools.clear();
    s.last = nullptr;
    s.lastName.clear();
    s.owner.clear();
    s.ownerSweepAt = 64;
    s.root.reset();
}

}  // namespace platform
