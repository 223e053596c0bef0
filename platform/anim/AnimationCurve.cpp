/*
 * Turns (time, value) points into sorted keys with tangents, and reads values between keys from a
 * cubic. The builders differ in the tangents they set. Linear and Smooth set theirs after the
 * constructor has sorted the keys, because a slope needs neighbours in time order.
 */
#include "platform/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Constant(float value) {
    return AnimationCurve({Keyframe{0.0f, value, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Linear(Points points) {
    std::vector<Keyframe> keys;
    for (auto [t, v] : points)
        keys.push_back({t, v, 0.0f, 0.0f});
    AnimationCurve c(std::move(keys));
    auto& k = c.keys_;
    for (std::size_t i = 0; i + 1 < k.size(); ++i) {
        float dt = k[i + 1].time - k[i].time;
        // Giving both ends the segment's own slope makes the cubic a straight line: (0, 1) to (2,
        // 5) gives 2. Keys at the same time get 0 instead of a division by zero.
        float slope = dt > 0.0f ? (k[i + 1].value - k[i].value) / dt : 0.0f;
        k[i].outTangent = slope;
        k[i + 1].inTangent = slope;
    }
    return c;
}

AnimationCurve AnimationCurve::Smooth(Points points) {
    std::vector<Keyframe> keys;
    for (auto [t, v] : points)
        keys.push_back({t, v, 0.0f, 0.0f});
    AnimationCurve c(std::move(keys));
    auto& k = c.keys_;
    for (std::size_t i = 1; i + 1 < k.size(); ++i) {
        float dt = k[i + 1].time - k[i - 1].time;
        // For (0, 0), (1, 3), (2, 4) the middle slope is (4 - 0) / 2 = 2.
        float slope = dt > 0.0f ? (k[i + 1].value - k[i - 1].value) / dt : 0.0f;
        k[i].inTangent = k[i].outTangent = slope;
    }
    return c;
}

AnimationCurve AnimationCurve::Steps(Points points) {
    std::vector<Keyframe> keys;
    // Infinity marks a step; Evaluate tests for it before the cubic, where it would spoil the sum.
    const float hold = std::numeric_limits<float>::infinity();
    for (auto [t, v] : points)
        keys.push_back({t, v, hold, hold});
    return AnimationCurve(std::move(keys));
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty())
        return 0.0f;
    if (!(time > keys_.front().time))  // also catches NaN
        return keys_.front().value;
    if (time >= keys_.back().time)
        return keys_.back().value;
    // The checks above leave a time strictly between the first and last keys, so both neighbours
    // exist.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float dt = b.time - a.time;
    if (dt <= 0.0f || std::isinf(a.outTangent) || std::isinf(b.inTangent))
        return a.value;
    // s runs from 0 to 1 across the segment, so the per-second tangents are multiplied by dt. Flat
    // keys from 0 to 10 give 5 at s = 0.5 and 1.5625 at s = 0.25.
    const float s = (time - a.time) / dt, s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace platform
