#pragma once
// World settings and queries of 2D physics. Queries read the current world: colliders added or
// changed since the last step are placed first, and with autoSyncTransforms (on by default)
// fixed and kinematic colliders whose transforms moved are placed again. Dynamic bodies are
// where the last step left them (or where their transform was set, after the next step).
// Queries allocate nothing per call; the results go into the caller's arrays.

#include <cstdint>
#include <span>

#include <glm/vec2.hpp>

namespace platform {

class Collider2D;
class Rigidbody2D;
class Transform;

/// Masks select layers 0 to 31: bit n stands for layer n (layer 8, the fences, is 256).
struct LayerMask final {
    static constexpr std::uint32_t ALL = 0xffffffffu;
    static constexpr std::uint32_t Of(int layer) { return 1u << static_cast<unsigned>(layer); }
    static constexpr bool Contains(std::uint32_t mask, int layer) {
        return layer >= 0 && layer < 32 && (mask >> static_cast<unsigned>(layer) & 1u) != 0;
    }
};

/// One hit of a ray or line cast. Reads as false when nothing was hit.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    /// Where the ray meets the collider's surface, in world units.
    glm::vec2 point{0.0f};
    /// Surface normal at the point, pointing out of the collider.
    glm::vec2 normal{0.0f};
    /// Distance from the origin along the ray, in units.
    float distance = 0.0f;
    /// Distance as a fraction of the cast's length (0 at the origin, 1 at its end).
    float fraction = 0.0f;

    explicit operator bool() const { return collider != nullptr; }
    Rigidbody2D* rigidbody() const;
    Transform* transform() const;
};

class Physics2D final {
  public:
    /// World units per second squared; (0, -9.81) by default.
    static glm::vec2 gravity;
    /// Solver iterations per step; 8 and 3 by default. Read at every step.
    static int velocityIterations;
    static int positionIterations;
    /// Whether fast dynamic bodies are kept from passing through fixed colliders between two
    /// steps (continuous collision, time of impact); true by default. Read at every step. Off
    /// suits bodies that never move more than their own size plus a collider's thickness in
    /// one step.
    static bool continuousCollision;
    /// Lanes: layers (bit n for layer n) whose dynamic bodies are simulated apart, each layer in
    /// a broad phase of its own; none by default. A dynamic body whose colliders all lie on one
    /// lane layer meets the other bodies of that layer and the fixed colliders and static
    /// bodies whose layers collide with it, and never a kinematic body or a dynamic body of
    /// another layer, whatever the layer matrix says. Pairs that can never touch are then never
    /// even looked at, which makes a dense stream of bodies split in lanes cheap. Queries see
    /// every body as usual. Read at every step.
    static std::uint32_t laneLayers;
    /// Whether queries report triggers; true by default.
    static bool queriesHitTriggers;
    /// Whether a ray or line cast that starts inside a collider reports it as a hit at distance
    /// 0, with the point at the origin and the normal against the ray; true by default. When
    /// false such a collider is not reported at all (the ray never leaves through its surface).
    static bool queriesStartInColliders;
    /// Whether queries first place fixed and kinematic colliders whose transforms moved since
    /// the last step; true by default.
    static bool autoSyncTransforms;

    /// Longest cast: an infinite distance is cut to this many units.
    static constexpr float MAX_CAST_DISTANCE = 100000.0f;

    /// Layers `a` and `b` (0-31) stop or start colliding with each other.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    /// Whether colliders on these layers collide (the inverse of the ignore matrix).
    static bool LayersCollide(int a, int b);
    /// Layers that layer `layer` collides with, as a mask.
    static std::uint32_t GetLayerCollisionMask(int layer);

    /// Hits along the ray, nearest first, one per collider, at most `results.size()`.
    /// `direction` need not be unit length. Returns how many were written.
    static int RaycastNonAlloc(glm::vec2 origin, glm::vec2 direction,
                               std::span<RaycastHit2D> results, float distance = MAX_CAST_DISTANCE,
                               std::uint32_t layerMask = LayerMask::ALL);
    /// The nearest hit along the ray.
    static RaycastHit2D Raycast(glm::vec2 origin, glm::vec2 direction,
                                float distance = MAX_CAST_DISTANCE,
                                std::uint32_t layerMask = LayerMask::ALL);
    /// The nearest hit between two points.
    static RaycastHit2D Linecast(glm::vec2 start, glm::vec2 end,
                                 std::uint32_t layerMask = LayerMask::ALL);
    /// Colliders that overlap the circle, at most `results.size()`, each once. Returns the count.
    static int OverlapCircleNonAlloc(glm::vec2 point, float radius, std::span<Collider2D*> results,
                                     std::uint32_t layerMask = LayerMask::ALL);
    /// A collider whose shape contains the point, or nullptr.
    static Collider2D* OverlapPoint(glm::vec2 point, std::uint32_t layerMask = LayerMask::ALL);
    /// Places every collider where its transform is now, dynamic bodies included.
    static void SyncTransforms();

    /// Back to the defaults above, with every layer colliding with every layer.
    static void ResetForTests();
    /// Grows whenever the layer matrix changes.
    static std::uint32_t LayerMatrixVersion() { return matrixVersion_; }

  private:
    static std::uint32_t ignoreMatrix_[32];
    static std::uint32_t matrixVersion_;
};

}  // namespace platform
