#pragma once
// A float that changes over time: keyframes joined by cubic Hermite segments.

#include <initializer_list>
#include <utility>
#include <vector>

namespace platform {

struct Keyframe {
    float time = 0.0f;  ///< seconds from the start of the clip
    float value = 0.0f;
    float inTangent = 0.0f;   ///< slope arriving at the key, value units per second
    float outTangent = 0.0f;  ///< slope leaving the key; infinite holds the value (a step)
};

class AnimationCurve {
  public:
    using Points = std::initializer_list<std::pair<float, float>>;

    AnimationCurve() = default;
    /// Keys are sorted by time; keys at the same time keep their order.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Constant(float value);
    /// Straight lines through (time, value) points.
    static AnimationCurve Linear(Points points);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1) {
        return Linear({{t0, v0}, {t1, v1}});
    }
    /// A smooth curve through (time, value) points: each inner key's slope is that of the line
    /// between its neighbours, the first and last keys are flat.
    static AnimationCurve Smooth(Points points);
    /// From v0 to v1, starting and ending flat.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1) {
        return Smooth({{t0, v0}, {t1, v1}});
    }
    /// Jumps between values at each key and holds them.
    static AnimationCurve Steps(Points points);

    /// The value at `time` seconds; the first and last values hold before and after the keys.
    /// 0 for a curve without keys.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    /// Time of the last key (0 without keys).
    float duration() const { return keys_.empty() ? 0.0f : keys_.back().time; }

  private:
    std::vector<Keyframe> keys_;
};

}  // namespace platform
