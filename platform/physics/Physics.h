#pragma once
// Overlap queries among the 3D colliders (SphereCollider, BoxCollider), computed directly
// from their transforms; nothing is simulated in 3D. Queries allocate nothing per call.

#include <cstdint>
#include <span>

#include <glm/vec3.hpp>

#include "platform/physics/Physics2D.h"

namespace platform {

class Collider;

class Physics final {
  public:
    /// Colliders on a layer of the mask that touch or overlap the sphere, at most
    /// `results.size()`, in the order they were enabled. Returns the count.
    static int OverlapSphere(glm::vec3 center, float radius, std::span<Collider*> results,
                             std::uint32_t layerMask = LayerMask::ALL);
    static int OverlapSphereNonAlloc(glm::vec3 center, float radius, std::span<Collider*> results,
                                     std::uint32_t layerMask = LayerMask::ALL) {
        return OverlapSphere(center, radius, results, layerMask);
    }
    /// Whether any such collider exists.
    static bool CheckSphere(glm::vec3 center, float radius,
                            std::uint32_t layerMask = LayerMask::ALL);

  private:
    friend class Collider;
    static void Register(Collider* c);
    static void Unregister(Collider* c);
};

}  // namespace platform
