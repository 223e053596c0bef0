#pragma once
// The shared random generator: xoshiro128** seeded through splitmix32. Float ranges include both
// ends, integer ranges exclude the upper end, and Value() is a float drawn from [0, 1].

#include <array>
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace platform {

/// One generator's state. Copyable, so a caller can save and restore the shared sequence.
class RandomState {
  public:
    explicit RandomState(std::uint32_t seed = 0x5eed1234u) { Seed(seed); }
    void Seed(std::uint32_t seed);
    std::uint32_t NextU32();
    /// Uniform in [0, 1], both ends included.
    float NextFloat01();
    bool operator==(const RandomState&) const = default;

  private:
    std::array<std::uint32_t, 4> s_{};
};

/// The engine's shared generator.
class Random final {
  public:
    static void InitState(int seed);
    static RandomState GetState();
    static void SetState(const RandomState& state);

    /// Uniform in [0, 1], both ends included.
    static float Value();
    /// Uniform in [min, max], both ends included (the order of the bounds does not matter).
    static float Range(float min, float max);
    /// Uniform in [min, max) for max > min; returns min when max <= min.
    static int Range(int min, int max);
    /// A point drawn uniformly inside the unit circle.
    static glm::vec2 InsideUnitCircle();
    /// A point drawn uniformly inside the unit sphere.
    static glm::vec3 InsideUnitSphere();
    /// A direction drawn uniformly on the unit sphere.
    static glm::vec3 OnUnitSphere();

    /// The generator itself, for code that wants to draw from it directly.
    static RandomState& Shared();
};

}  // namespace platform
