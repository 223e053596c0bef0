/*
 * Answers 3D sphere queries by walking a plain list of colliders that belongs to the current
 * engine. Colliders add themselves in OnEnable and take themselves out in OnDisable, and queries
 * filter that list by layer before the shape test. Without a current engine, registering does
 * nothing and queries find nothing.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace platform {
namespace {

// The enabled 3D colliders of the current engine.
class ColliderRegistry final : public EngineSystem {
  public:
    std::vector<Collider*> colliders;
};

ColliderRegistry* Registry() {
    return Engine::HasCurrent() ? &Engine::Current().System<ColliderRegistry>() : nullptr;
}

}  // namespace

void Physics::Register(Collider* c) {
    if (ColliderRegistry* r = Registry())
        r->colliders.push_back(c);
}

void Physics::Unregister(Collider* c) {
    if (!Engine::HasCurrent())
        return;
    if (auto* r = Engine::Current().FindSystem<ColliderRegistry>())
        std::erase(r->colliders, c);
}

int Physics::OverlapSphere(glm::vec3 center, float radius, std::span<Collider*> results,
                           std::uint32_t layerMask) {
    ColliderRegistry* r = Registry();
    if (!r)
        return 0;
    std::size_t count = 0;
    for (Collider* c : r->colliders) {
        // Checked before the write, so an empty span returns 0 and a full one ends the walk.
        if (count == results.size())
            break;
        if (LayerMask::Contains(layerMask, c->gameObject()->layer) &&
            c->OverlapsSphere(center, radius))
            results[count++] = c;
    }
    return static_cast<int>(count);
}

bool Physics::CheckSphere(glm::vec3 center, float radius, std::uint32_t layerMask) {
    // Room for one result makes the walk stop at the first hit, which is then dropped.
    Collider* one = nullptr;
    return OverlapSphere(center, radius, {&one, 1}, layerMask) > 0;
}

void Collider::OnEnable() {
    Physics::Register(this);
}

void Collider::OnDisable() {
    Physics::Unregister(this);
}

}  // namespace platform
