#include "game/level/Fence.h"

#include <glm/geometric.hpp>

#include "platform/base/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace game {

void Fence::Awake() {
    CreatePoles(pole_prefab, transform()->parent());
}

void Fence::CreatePoles(const platform::Template& poleTemplate, platform::Transform* parent) {
    if (!poleTemplate)
        return;
    pole1 = platform::Instantiate(poleTemplate, parent);
    pole2 = platform::Instantiate(poleTemplate, parent);
    // A fence set before it woke (inside a larger template) has its points already.
    if (pole1)
        pole1->transform()->SetPosition(point1);
    if (pole2)
        pole2->transform()->SetPosition(point2);
}

void Fence::SetPoints(glm::vec3 p1, glm::vec3 p2) {
    point1 = p1;
    point2 = p2;
    if (pole1)
        pole1->transform()->SetPosition(p1);
    if (pole2)
        pole2->transform()->SetPosition(p2);

    platform::Transform* t = transform();
    const float length = glm::distance(p1, p2);
    if (length < SAME_POINT_DISTANCE) {
        t->SetPosition(p1);
        t->SetRotation(platform::Rotation::Identity());
        t->SetLocalScale({1.0f, 0.0f, 1.0f});
        return;
    }
    // The look rotation points local z along the fence with local y towards -z; the quarter
    // turn about x then brings local y onto the fence and local z back onto +z.
    t->SetPosition((p1 + p2) * 0.5f);
    t->SetRotation(platform::Rotation::LookRotation(p2 - p1, {0.0f, 0.0f, -1.0f}) *
                   platform::Rotation::AngleAxis(90.0f, {1.0f, 0.0f, 0.0f}));
    t->SetLocalScale({1.0f, length, 1.0f});
}

glm::vec3 Fence::GetNearestPointOnLine(glm::vec3 point) const {
    const glm::vec3 along = point2 - point1;
    const float length = glm::length(along);
    if (length < SAME_POINT_DISTANCE)
        return point1;
    const glm::vec3 d = along / length;
    const float t = platform::Mathf::Clamp(glm::dot(point - point1, d), 0.0f, length);
    return point1 + t * d;
}

void Fence::Destroy() {
    if (pole1)
        platform::Destroy(pole1.get());
    if (pole2)
        platform::Destroy(pole2.get());
    platform::Destroy(gameObject());
}

}  // namespace game
