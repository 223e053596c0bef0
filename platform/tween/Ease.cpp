/*
 * Computes eased progress from linear progress with one closed formula per curve. Evaluate clamps
 * t, then picks the formula; the bounce and elastic curves go through helpers because several
 * cases share them. Most InOut cases squeeze an In curve into the first half and its mirrored Out
 * curve into the second, so both halves have to meet at 0.5. The code keeps no state.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace platform {
namespace {

constexpr float PI = 3.14159265358979323846f;
constexpr float HALF_PI = PI * 0.5f;
constexpr float TWO_PI = PI * 2.0f;

// Four parabola arcs that each touch 1 where they end. Since n equals d squared, the first arc
// reaches n / (d * d) = 1 at t = 1 / d. The second bottoms out at 0.75 and ends at 0.5 * 0.5 +
// 0.75 = 1; the later dips to 0.9375 and 0.984375 close the same way. Changing one constant alone
// makes the curve jump.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The decaying sine of the elastic curves, for t in (0, 1): amplitude below 1 cannot reach the
// ends, so it is raised to 1 and the phase falls back to a quarter period.
float ElasticPhase(float amplitude, float period) {
    // The arcsine below has no real result for an amplitude under 1. At exactly 1 it gives a
    // quarter period too, so the two branches join without a step.
    if (amplitude < 1.0f)
        return period / 4.0f;
    // Picks the shift at which amplitude times sine equals 1, which makes the curve start or end
    // exactly on its target.
    return period / TWO_PI * std::asin(1.0f / amplitude);
}

float InElastic(float t, float amplitude, float period) {
    // The ends are returned directly because the decay never reaches zero: 2 to the power of -10
    // still leaves a wobble of up to about 0.001 times the amplitude.
    if (t <= 0.0f || t >= 1.0f)
        return t <= 0.0f ? 0.0f : 1.0f;
    const float a = amplitude < 1.0f ? 1.0f : amplitude;
    const float s = ElasticPhase(amplitude, period);
    t -= 1.0f;
    return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * TWO_PI / period));
}

float OutElastic(float t, float amplitude, float period) {
    if (t <= 0.0f || t >= 1.0f)
        return t <= 0.0f ? 0.0f : 1.0f;
    const float a = amplitude < 1.0f ? 1.0f : amplitude;
    const float s = ElasticPhase(amplitude, period);
    return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * TWO_PI / period) + 1.0f;
}

}  // namespace

float Easing::Evaluate(Ease ease, float t, float overshoot, float period) {
    // The circle formulas rely on this clamp, since t above 1 would put a negative number under
    // their square roots.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const float s = overshoot;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * HALF_PI);
        case Ease::OutSine:
            return std::sin(t * HALF_PI);
        case Ease::InOutSine:
            return -0.5f * (std::cos(PI * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::Default:
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        // The factor 4 makes both halves meet: 4 * 0.5 * 0.5 * 0.5 = 0.5. For the same reason the
        // quadratic uses 2, the quartic 8 and the quintic 16.
        case Ease::InOutCubic: {
            if (t < 0.5f)
                return 4.0f * t * t * t;
            const float u = 1.0f - t;
            return 1.0f - 4.0f * u * u * u;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f)
                return 8.0f * t * t * t * t;
            const float u = 1.0f - t;
            return 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u * u * u;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f)
                return 16.0f * t * t * t * t * t;
            const float u = 1.0f - t;
            return 1.0f - 16.0f * u * u * u * u * u;
        }
        case Ease::InExpo:
            // Without the special case the curve would start at 2 to the power of -10, about
            // 0.001, instead of 0.
            return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f || t >= 1.0f)
                return t;
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f)
                            : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f
                       ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t))
                       : 0.5f * (std::sqrt(1.0f - (2.0f * t - 2.0f) * (2.0f * t - 2.0f)) + 1.0f);
        case Ease::InElastic:
            // Overshoot serves as the amplitude here. Its default argument is 1.70158, so a caller
            // who wants DEFAULT_AMPLITUDE must pass it.
            return InElastic(t, overshoot, period > 0.0f ? period : DEFAULT_PERIOD);
        case Ease::OutElastic:
            return OutElastic(t, overshoot, period > 0.0f ? period : DEFAULT_PERIOD);
        case Ease::InOutElastic: {
            // Each half is the elastic curve of half the length; the usual period is 0.45.
            const float p = period > 0.0f ? period : DEFAULT_PERIOD * 1.5f;
            return t < 0.5f ? 0.5f * InElastic(2.0f * t, overshoot, p)
                            : 0.5f + 0.5f * OutElastic(2.0f * t - 1.0f, overshoot, p);
        }
        case Ease::InBack:
            // With the default overshoot the curve dips to about -0.1 near t = 0.42 before it
            // rises. An overshoot of 0 leaves a plain cubic.
            return (s + 1.0f) * t * t * t - s * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, which would shrink the swing; the larger factor
            // brings it back to about 0.1 at the default overshoot.
            const float k = s * 1.525f;
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return 0.5f * (u * u * ((k + 1.0f) * u - k));
            }
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
        }
        case Ease::InBounce:
            // Plays the out curve backwards and upside down, so the small bounces come first.
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                            : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
    }
    // Reached only for a value outside the enumerators, which is treated as linear.
    return t;
}

}  // namespace platform
