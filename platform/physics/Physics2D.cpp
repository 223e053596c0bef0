/*
 * Holds the process-wide settings and layer matrix of 2D physics, and passes queries on to the
 * PhysicsWorld of the current engine. Casts are first turned into a start and an end point. The
 * settings are static, so they outlive an engine, and without one the queries return an empty
 * result. A version number tells the world that the matrix changed, and the world refilters its
 * fixtures at its next flush.
 */
#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

PhysicsWorld* World() {
    return Engine::HasCurrent() ? &Engine::Current().System<PhysicsWorld>() : nullptr;
}

bool ValidLayer(int layer) {
    return layer >= 0 && layer < 32;
}

// Scales by d / len so the direction's length does not matter: direction (3, 4) with distance 10
// has len 5 and ends at origin + (6, 8). A zero direction gives a cast of no length, which can
// only report colliders around the origin. A negative distance becomes 0, and infinity or NaN
// becomes the maximum.
glm::vec2 CastEnd(glm::vec2 origin, glm::vec2 direction, float distance) {
    const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (len <= 0.0f)
        return origin;
    const float d = std::isfinite(distance)
                        ? std::clamp(distance, 0.0f, Physics2D::MAX_CAST_DISTANCE)
                        : Physics2D::MAX_CAST_DISTANCE;
    return origin + direction * (d / len);
}

}  // namespace

glm::vec2 Physics2D::gravity{0.0f, -9.81f};
int Physics2D::velocityIterations = 8;
int Physics2D::positionIterations = 3;
bool Physics2D::continuousCollision = true;
std::uint32_t Physics2D::laneLayers = 0;
bool Physics2D::queriesHitTriggers = true;
bool Physics2D::queriesStartInColliders = true;
bool Physics2D::autoSyncTransforms = true;
// Bit b of row a is set when the two layers ignore each other. The matrix is kept symmetric, so
// reading either row gives the same answer.
std::uint32_t Physics2D::ignoreMatrix_[32] = {};
std::uint32_t Physics2D::matrixVersion_ = 0;

Rigidbody2D* RaycastHit2D::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

Transform* RaycastHit2D::transform() const {
    return collider ? collider->transform() : nullptr;
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b))
        return;
    const std::uint32_t bitA = LayerMask::Of(a), bitB = LayerMask::Of(b);
    // Both rows change together, so comparing row a is enough. Ignoring 3 and 8 sets bit 8 in row
    // 3 and bit 3 in row 8; repeating the call leaves the version alone and spares a refilter.
    const std::uint32_t before = ignoreMatrix_[a];
    if (ignore) {
        ignoreMatrix_[a] |= bitB;
        ignoreMatrix_[b] |= bitA;
    } else {
        ignoreMatrix_[a] &= ~bitB;
        ignoreMatrix_[b] &= ~bitA;
    }
    if (ignoreMatrix_[a] != before)
        ++matrixVersion_;
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    return ValidLayer(a) && ValidLayer(b) && (ignoreMatrix_[a] & LayerMask::Of(b)) != 0;
}

bool Physics2D::LayersCollide(int a, int b) {
    if (!ValidLayer(a) || !ValidLayer(b))
        return true;
    return (ignoreMatrix_[a] & LayerMask::Of(b)) == 0;
}

std::uint32_t Physics2D::GetLayerCollisionMask(int layer) {
    return ValidLayer(layer) ? ~ignoreMatrix_[layer] : LayerMask::ALL;
}

int Physics2D::RaycastNonAlloc(glm::vec2 origin, glm::vec2 direction,
                               std::span<RaycastHit2D> results, float distance,
                               std::uint32_t layerMask) {
    PhysicsWorld* w = World();
    if (!w || results.empty())
        return 0;
    return w->Raycast(origin, CastEnd(origin, direction, distance), results, layerMask, false);
}

RaycastHit2D Physics2D::Raycast(glm::vec2 origin, glm::vec2 direction, float distance,
                                std::uint32_t layerMask) {
    RaycastHit2D hit;
    if (PhysicsWorld* w = World())
        w->Raycast(origin, CastEnd(origin, direction, distance), {&hit, 1}, layerMask, true);
    return hit;
}

RaycastHit2D Physics2D::Linecast(glm::vec2 start, glm::vec2 end, std::uint32_t layerMask) {
    RaycastHit2D hit;
    // The end point is used as given, without the MAX_CAST_DISTANCE cut that Raycast applies.
    if (PhysicsWorld* w = World())
        w->Raycast(start, end, {&hit, 1}, layerMask, true);
    return hit;
}

int Physics2D::OverlapCircleNonAlloc(glm::vec2 point, float radius, std::span<Collider2D*> results,
                                     std::uint32_t layerMask) {
    PhysicsWorld* w = World();
    return w ? w->OverlapCircle(point, radius, results, layerMask) : 0;
}

Collider2D* Physics2D::OverlapPoint(glm::vec2 point, std::uint32_t layerMask) {
    PhysicsWorld* w = World();
    return w ? w->OverlapPoint(point, layerMask) : nullptr;
}

void Physics2D::SyncTransforms() {
    if (PhysicsWorld* w = World())
        w->SyncAll();
}

void Physics2D::ResetForTests() {
    gravity = {0.0f, -9.81f};
    velocityIterations = 8;
    positionIterations = 3;
    continuousCollision = true;
    laneLayers = 0;
    queriesHitTriggers = true;
    queriesStartInColliders = true;
    autoSyncTransforms = true;
    std::fill(std::begin(ignoreMatrix_), std::end(ignoreMatrix_), 0u);
    // Raised, not zeroed: a world that remembers an earlier number must still see a difference.
    ++matrixVersion_;
}

}  // namespace platform
