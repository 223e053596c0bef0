/*
 * Stateless scalar, rotation and vector helpers. Angles are passed and returned in degrees and
 * converted to radians only around the trigonometry. Near-zero directions give the identity
 * rotation, a zero angle or a zero vector where normalising them would divide by zero.
 */
#include "platform/base/Mathf.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <glm/mat3x3.hpp>

namespace platform {

int Mathf::RoundToInt(float v) {
    // Halves go to even only under the default floating-point rounding mode, which nearbyint
    // follows.
    return static_cast<int>(std::nearbyint(v));
}
float Mathf::Round(float v) {
    return std::nearbyint(v);
}

float Mathf::InverseLerp(float a, float b, float v) {
    // Avoids 0/0 for an empty range. A reversed range works: a = 10, b = 0, v = 4 gives -6 / -10 =
    // 0.6.
    if (a == b)
        return 0.0f;
    return Clamp01((v - a) / (b - a));
}

bool Mathf::Approximately(float a, float b) {
    // The tolerance scales with the larger value: 0.001 around 1000. Against 0 it shrinks with the
    // other operand, so 0 and 1e-6 are not equal.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8 * EPSILON);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Snapping to the target prevents overshoot. A negative maxDelta never snaps and moves away
    // from the target.
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::Repeat(float t, float length) {
    // The floor makes negatives wrap upwards: -30 with length 360 gives 330. Rounding can make the
    // result equal length itself.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    // Folds a period of twice the length: t = 4 with length 3 gives 3 - |4 - 3| = 2.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    // From 10 to 350 this gives 340, which becomes -20.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    return delta;
}

glm::quat Rotation::LookRotation(glm::vec3 forward, glm::vec3 up) {
    if (glm::dot(forward, forward) < 1e-12f)
        return Identity();
    glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // up is parallel to forward: pick any perpendicular right vector.
        r = glm::cross(std::fabs(f.y) < 0.99f ? glm::vec3{0, 1, 0} : glm::vec3{1, 0, 0}, f);
    }
    r = glm::normalize(r);
    // Already unit length, since f and r are perpendicular unit vectors.
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

glm::quat Rotation::AngleAxis(float degrees, glm::vec3 axis) {
    if (glm::dot(axis, axis) < 1e-12f)
        return Identity();
    return glm::angleAxis(degrees * Mathf::DEG2RAD, glm::normalize(axis));
}

glm::quat Rotation::Euler(glm::vec3 d) {
    return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

glm::vec3 Rotation::ToEuler(const glm::quat& q) {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin returns NaN.
    sx = Mathf::Clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near a pitch of 90 degrees either way, yaw and roll turn about the same axis and can't be
    // told apart, so z is set to 0 and y carries the combined turn.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float deg) { return Mathf::Repeat(deg, 360.0f); };
    return {wrap(x * Mathf::RAD2DEG), wrap(y * Mathf::RAD2DEG), wrap(z * Mathf::RAD2DEG)};
}

glm::quat Rotation::FromToRotation(glm::vec3 from, glm::vec3 to) {
    if (glm::dot(from, from) < 1e-12f || glm::dot(to, to) < 1e-12f)
        return Identity();
    return glm::rotation(glm::normalize(from), glm::normalize(to));
}

float Rotation::Angle(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped. Quaternions hold
    // half angles, hence the doubling below; angles under about 0.16 degrees come out as 0.
    float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::RAD2DEG;
}

glm::quat Rotation::Slerp(const glm::quat& a, const glm::quat& b, float t) {
    return glm::slerp(a, b, Mathf::Clamp01(t));
}

float Vec::Angle(glm::vec2 a, glm::vec2 b) {
    float d = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (d < 1e-15f)
        return 0.0f;
    return std::acos(Mathf::Clamp(glm::dot(a, b) / d, -1.0f, 1.0f)) * Mathf::RAD2DEG;
}

float Vec::Angle(glm::vec3 a, glm::vec3 b) {
    float d = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (d < 1e-15f)
        return 0.0f;
    return std::acos(Mathf::Clamp(glm::dot(a, b) / d, -1.0f, 1.0f)) * Mathf::RAD2DEG;
}

float Vec::SignedAngle(glm::vec2 a, glm::vec2 b) {
    // The z component of the cross product gives the turning direction. Exactly opposite vectors
    // give 0, which Sign counts as positive, so the result is 180.
    float s = a.x * b.y - a.y * b.x;
    return Angle(a, b) * Mathf::Sign(s);
}

glm::vec2 Vec::Reflect(glm::vec2 d, glm::vec2 n) {
    // Needs a unit normal: d = (1, -1) with n = (0, 1) gives (1, 1).
    return d - 2.0f * glm::dot(d, n) * n;
}

glm::vec2 Vec::Normalized(glm::vec2 v) {
    float l = glm::length(v);
    return l > 1e-5f ? v / l : glm::vec2{0.0f};
}

glm::vec3 Vec::Normalized(glm::vec3 v) {
    float l = glm::length(v);
    return l > 1e-5f ? v / l : glm::vec3{0.0f};
}

glm::vec3 Vec::MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistance) {
    glm::vec3 d = target - current;
    float l = glm::length(d);
    // The zero test matters when maxDistance is negative, where the division below would otherwise
    // be 0/0.
    if (l <= maxDistance || l == 0.0f)
        return target;
    return current + d / l * maxDistance;
}

}  // namespace platform
