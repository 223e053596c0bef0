#pragma once
// A ray and a plane, for turning screen points into world points (touches onto the pool).

#include <glm/glm.hpp>

namespace platform {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  ///< unit length

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// The plane of points p with dot(normal, p) + distance = 0.
struct Plane {
    glm::vec3 normal{0.0f, 0.0f, -1.0f};
    float distance = 0.0f;

    Plane() = default;
    /// The plane through `point` facing along `inNormal`.
    Plane(glm::vec3 inNormal, glm::vec3 point)
        : normal(glm::normalize(inNormal)), distance(-glm::dot(normal, point)) {}

    /// Distance along the ray to the plane; false when the ray runs parallel or points away
    /// (then `enter` is the signed distance it would have, or 0 when parallel).
    bool Raycast(const Ray& ray, float& enter) const {
        const float along = glm::dot(ray.direction, normal);
        const float from = -glm::dot(ray.origin, normal) - distance;
        if (std::abs(along) < 1e-7f) {
            enter = 0.0f;
            return false;
        }
        enter = from / along;
        return enter > 0.0f;
    }
};

}  // namespace platform
