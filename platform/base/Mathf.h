#pragma once
// Small numeric helpers shared by the engine and the game.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace platform {

struct Mathf final {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float DEG2RAD = PI / 180.0f;
    static constexpr float RAD2DEG = 180.0f / PI;
    static constexpr float EPSILON = 1.17549435e-38f;

    /// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
    static int RoundToInt(float v);
    static float Round(float v);
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static float InverseLerp(float a, float b, float v);
    static bool Approximately(float a, float b);
    static float MoveTowards(float current, float target, float maxDelta);
    static float Repeat(float t, float length);
    static float PingPong(float t, float length);
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    /// Shortest signed difference between two angles in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);
};

/// Rotations in the engine's convention: a look rotation maps +z onto `forward` and +y as near
/// to `up` as it can; Euler angles are degrees applied z, then x, then y.
struct Rotation final {
    static glm::quat Identity() { return {1.0f, 0.0f, 0.0f, 0.0f}; }
    static glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = {0.0f, 1.0f, 0.0f});
    static glm::quat AngleAxis(float degrees, glm::vec3 axis);
    static glm::quat Euler(glm::vec3 degrees);
    static glm::quat Euler(float x, float y, float z) { return Euler(glm::vec3{x, y, z}); }
    static glm::vec3 ToEuler(const glm::quat& q);
    /// The rotation that turns direction `from` onto direction `to`.
    static glm::quat FromToRotation(glm::vec3 from, glm::vec3 to);
    static float Angle(const glm::quat& a, const glm::quat& b);
    static glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
};

/// Vector helpers with the engine's conventions.
struct Vec final {
    /// Unsigned angle in degrees between two directions.
    static float Angle(glm::vec2 a, glm::vec2 b);
    static float Angle(glm::vec3 a, glm::vec3 b);
    /// Signed angle in degrees from a to b, counter-clockwise positive.
    static float SignedAngle(glm::vec2 a, glm::vec2 b);
    static glm::vec2 Reflect(glm::vec2 direction, glm::vec2 normal);
    static glm::vec2 Normalized(glm::vec2 v);
    static glm::vec3 Normalized(glm::vec3 v);
    static glm::vec2 Perpendicular(glm::vec2 v) { return {-v.y, v.x}; }
    static glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistance);
};

}  // namespace platform
