#pragma once
// One straight side of a pool: a bar between two poles. The sides of the current pool form the
// fence ring (LevelCreator::fences): each fence's point2 is the next one's point1 and the last
// closes on the first. All points lie in the pool plane z = 0.
//
// The fence object itself carries the bar: its local y axis runs from point1 to point2 and is
// stretched to the fence's length, so a bar mesh and a 2D collider one unit long along local y
// follow it. The poles are separate objects beside the fence (children of its parent), so they
// keep their size whatever the fence's length.

#include <list>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Resources.h"

namespace platform {
class MeshRenderer;
}

namespace game {

class Fence;

/// The fence ring of a pool, read from its head through each following node.
using FenceList = std::list<platform::Ref<Fence>>;

class Fence : public platform::Behaviour {
  public:
    /// Points closer than this are one point: the fence has no length.
    static constexpr float SAME_POINT_DISTANCE = 0.00001f;

    Fence() = default;
    ~Fence() override = default;

    /// Template the two poles are made from (may be empty: no poles).
    platform::Template pole_prefab;
    /// The bar's renderer; the input animates its material colour.
    platform::Ref<platform::MeshRenderer> mesh;
    platform::Ref<platform::GameObject> pole1;
    platform::Ref<platform::GameObject> pole2;
    glm::vec3 point1{0.0f};
    glm::vec3 point2{0.0f};

    /// Puts the fence between two world points: the poles at the ends, the bar at the midpoint,
    /// turned about z so that its local y runs from p1 to p2, scaled (1, length, 1). Equal
    /// points leave the bar unrotated at p1 with scale (1, 0, 1).
    virtual void SetPoints(glm::vec3 p1, glm::vec3 p2);
    /// The point of the segment point1-point2 nearest to `point`, with z = 0 for fences of the
    /// pool plane (a query at another depth projects as if it lay in the plane). point1 for a
    /// fence of no length.
    glm::vec3 GetNearestPointOnLine(glm::vec3 point) const;
    /// Destroys both poles and the fence's own object (at the end of the frame).
    void Destroy();

  protected:
    /// Makes both poles from pole_prefab beside the fence (children of its parent).
    void Awake() override;
    /// Makes the poles under `parent` (nullptr: at the top of the scene) and places them at the
    /// current end points.
    void CreatePoles(const platform::Template& poleTemplate, platform::Transform* parent);
};

}  // namespace game
