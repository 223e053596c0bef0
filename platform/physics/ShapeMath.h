#pragma once
// Small helpers the collider shapes share: placing local points in the world plane.

#include <cmath>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

namespace platform::shape {

/// The local point (x, y, 0) in world x-y.
inline glm::vec2 Apply(const glm::mat4& m, glm::vec2 p) {
    return {m[0][0] * p.x + m[1][0] * p.y + m[3][0], m[0][1] * p.x + m[1][1] * p.y + m[3][1]};
}

/// How much a local length grows in the world plane: the larger of the x and y scales.
inline float MaxScale(const glm::mat4& m) {
    const float sx = std::sqrt(m[0][0] * m[0][0] + m[0][1] * m[0][1]);
    const float sy = std::sqrt(m[1][0] * m[1][0] + m[1][1] * m[1][1]);
    return sx > sy ? sx : sy;
}

/// True when the placement mirrors the plane (a negative scale), which reverses windings.
inline bool Mirrors(const glm::mat4& m) {
    return m[0][0] * m[1][1] - m[1][0] * m[0][1] < 0.0f;
}

}  // namespace platform::shape
