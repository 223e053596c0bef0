/*
 * Produces pseudo-random numbers and points from four 32-bit words of state. The static draws all
 * take their words from the one generator inside Shared(), so the order of calls decides what each
 * caller gets. Seeding that generator again, or putting a saved state back, replays the same
 * sequence from there.
 */
#include "platform/base/Random.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace platform {
namespace {

std::uint32_t SplitMix32(std::uint32_t& x) {
    std::uint32_t z = (x += 0x9e3779b9u);
    z = (z ^ (z >> 16)) * 0x85ebca6bu;
    z = (z ^ (z >> 13)) * 0xc2b2ae35u;
    return z ^ (z >> 16);
}

std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

}  // namespace

void RandomState::Seed(std::uint32_t seed) {
    std::uint32_t x = seed;
    for (auto& word : s_)
        word = SplitMix32(x);
    // The step only shifts, xors and rotates the state, so four zero words would stay zero
    // forever.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0)
        s_[0] = 1;
}

std::uint32_t RandomState::NextU32() {
    const std::uint32_t result = Rotl(s_[1] * 5u, 7) * 9u;
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

float RandomState::NextFloat01() {
    // 24 bits over 2^24 - 1 steps so that both 0 and 1 can be drawn.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

RandomState& Random::Shared() {
    static RandomState state;
    return state;
}

void Random::InitState(int seed) {
    Shared().Seed(static_cast<std::uint32_t>(seed));
}
RandomState Random::GetState() {
    return Shared();
}
void Random::SetState(const RandomState& state) {
    Shared() = state;
}

float Random::Value() {
    return Shared().NextFloat01();
}

float Random::Range(float min, float max) {
    const float t = Value();
    const float v = min + (max - min) * t;
    // Guard the rounding of min + (max - min) * 1 so the upper end is never overshot.
    if (min <= max)
        return v < min ? min : (v > max ? max : v);
    return v > min ? min : (v < max ? max : v);
}

int Random::Range(int min, int max) {
    if (max <= min)
        return min;
    // Widened first, since max - min can exceed an int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // The high half of the product scales the word to 0..span - 1 without a division: with span 6,
    // the word 0x80000000 gives 3.
    const std::uint64_t r = (static_cast<std::uint64_t>(Shared().NextU32()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r));
}

glm::vec2 Random::InsideUnitCircle() {
    const float angle = Range(0.0f, 6.28318530718f);
    // Area grows with the square of the radius, so without the root points would crowd the centre;
    // 0.25 gives radius 0.5.
    const float radius = std::sqrt(Value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

glm::vec3 Random::OnUnitSphere() {
    const float z = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 6.28318530718f);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

glm::vec3 Random::InsideUnitSphere() {
    // Volume grows with the cube of the radius, hence the cube root: 0.125 gives 0.5.
    return OnUnitSphere() * std::cbrt(Value());
}

}  // namespace platform
