/*
 * Checks Easing::Evaluate against reference formulas computed in double precision. Curves builds a
 * table of curve, overshoot, formula and name; one test samples each row across the unit range,
 * another reuses the table to check that progress outside it is clamped. The last test looks at
 * back curves only, whose results may leave the range from 0 to 1 although progress may not. A
 * curve is covered by the first two tests once it has a row in the table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/tween/Ease.h"

namespace platform {
namespace {

constexpr double PI = 3.14159265358979323846;

// The textbook forms, written out independently of the engine's own arrangement of them.
double Bounce(double x) {
    // Here n is d squared, so each piece reaches exactly 1 at its boundary: at x = 1 / d the first
    // gives n / (d * d) = 1. The later pieces are the same parabola shifted, with low points at
    // 0.75, 0.9375 and 0.984375. The comparisons must stay in ascending order.
    const double n = 7.5625, d = 2.75;
    if (x < 1 / d)
        return n * x * x;
    if (x < 2 / d)
        return n * (x - 1.5 / d) * (x - 1.5 / d) + 0.75;
    if (x < 2.5 / d)
        return n * (x - 2.25 / d) * (x - 2.25 / d) + 0.9375;
    return n * (x - 2.625 / d) * (x - 2.625 / d) + 0.984375;
}

struct Curve {
    Ease ease;
    // Zero means that Evaluate is called without an overshoot argument; it is never passed on as a
    // value.
    float overshoot;
    std::function<double(double)> f;
    // Needed in failure messages because the same ease can appear in several rows with different
    // overshoots.
    const char* name;
};

std::vector<Curve> Curves() {
    // The lambdas capture these constants by value, since the returned functions outlive the
    // locals.
    const double s = 1.70158;
    const double c4 = 2 * PI / 3;
    const double c5 = 2 * PI / 4.5;
    // Rows with another overshoot have it worked into the formula: for 10 the factors s + 1 and s
    // become 11 and 10. Default is expected to match OutQuad. InExpo and OutExpo treat one end
    // separately, because 2 to the power -10 is about 0.001, not 0.
    return {
        {Ease::Linear, 0, [](double t) { return t; }, "Linear"},
        {Ease::InSine, 0, [](double t) { return 1 - std::cos(t * PI / 2); }, "InSine"},
        {Ease::OutSine, 0, [](double t) { return std::sin(t * PI / 2); }, "OutSine"},
        {Ease::InOutSine, 0, [](double t) { return -(std::cos(PI * t) - 1) / 2; }, "InOutSine"},
        {Ease::InQuad, 0, [](double t) { return t * t; }, "InQuad"},
        {Ease::OutQuad, 0, [](double t) { return 1 - (1 - t) * (1 - t); }, "OutQuad"},
        {Ease::Default, 0, [](double t) { return 1 - (1 - t) * (1 - t); }, "Default"},
        {Ease::InOutQuad, 0,
         [](double t) { return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2; },
         "InOutQuad"},
        {Ease::InCubic, 0, [](double t) { return t * t * t; }, "InCubic"},
        {Ease::OutCubic, 0, [](double t) { return 1 - std::pow(1 - t, 3); }, "OutCubic"},
        {Ease::InOutCubic, 0,
         [](double t) { return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2; },
         "InOutCubic"},
        {Ease::InQuart, 0, [](double t) { return std::pow(t, 4); }, "InQuart"},
        {Ease::OutQuart, 0, [](double t) { return 1 - std::pow(1 - t, 4); }, "OutQuart"},
        {Ease::InOutQuart, 0,
         [](double t) { return t < 0.5 ? 8 * std::pow(t, 4) : 1 - std::pow(-2 * t + 2, 4) / 2; },
         "InOutQuart"},
        {Ease::InQuint, 0, [](double t) { return std::pow(t, 5); }, "InQuint"},
        {Ease::OutQuint, 0, [](double t) { return 1 - std::pow(1 - t, 5); }, "OutQuint"},
        {Ease::InOutQuint, 0,
         [](double t) { return t < 0.5 ? 16 * std::pow(t, 5) : 1 - std::pow(-2 * t + 2, 5) / 2; },
         "InOutQuint"},
        {Ease::InExpo, 0, [](double t) { return t == 0 ? 0 : std::pow(2, 10 * t - 10); }, "InExpo"},
        {Ease::OutExpo, 0, [](double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); },
         "OutExpo"},
        {Ease::InCirc, 0, [](double t) { return 1 - std::sqrt(1 - t * t); }, "InCirc"},
        {Ease::OutCirc, 0, [](double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }, "OutCirc"},
        {Ease::InBack, 1.70158f, [=](double t) { return (s + 1) * t * t * t - s * t * t; },
         "InBack"},
        {Ease::OutBack, 1.70158f,
         [=](double t) { return 1 + (s + 1) * std::pow(t - 1, 3) + s * std::pow(t - 1, 2); },
         "OutBack"},
        {Ease::OutBack, 10.0f,
         [](double t) { return 1 + 11 * std::pow(t - 1, 3) + 10 * std::pow(t - 1, 2); },
         "OutBack overshoot 10"},
        {Ease::InBack, 2.0f, [](double t) { return 3 * t * t * t - 2 * t * t; },
         "InBack overshoot 2"},
        {Ease::InOutBack, 1.70158f,
         [=](double t) {
             // The row still passes 1.70158; the factor 1.525 belongs to the curve and gives about
             // 2.595. Both halves yield 0.5 at t = 0.5.
             const double c2 = s * 1.525;
             return t < 0.5 ? std::pow(2 * t, 2) * ((c2 + 1) * 2 * t - c2) / 2
                            : (std::pow(2 * t - 2, 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
         },
         "InOutBack"},
        {Ease::OutBounce, 0, [](double t) { return Bounce(t); }, "OutBounce"},
        {Ease::InBounce, 0, [](double t) { return 1 - Bounce(1 - t); }, "InBounce"},
        {Ease::InOutBounce, 0,
         [](double t) {
             // Each half is a bounce squeezed into half the time and height. At t = 0.25 the first
             // gives (1 - Bounce(0.5)) / 2 = (1 - 0.765625) / 2, about 0.117.
             return t < 0.5 ? (1 - Bounce(1 - 2 * t)) / 2 : (1 + Bounce(2 * t - 1)) / 2;
         },
         "InOutBounce"},
        {Ease::InElastic, 1.0f,
         [=](double t) {
             // The ends are returned directly, as the formula would give about -0.0005 at t = 0,
             // well outside the tolerance.
             return t == 0 || t == 1 ? t
                                     : -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * c4);
         },
         "InElastic"},
        {Ease::OutElastic, 1.0f,
         [=](double t) {
             // The mirror image of InElastic; without the special case t = 1 would give about
             // 1.0005.
             return t == 0 || t == 1 ? t
                                     : std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * c4) + 1;
         },
         "OutElastic"},
        {Ease::InOutElastic, 1.0f,
         [=](double t) {
             if (t == 0 || t == 1)
                 return t;
             // At t = 0.5 the sine is -1 and the power is 1, so both branches meet at 0.5.
             return t < 0.5 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * c5)) / 2
                            : std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * c5) / 2 + 1;
         },
         "InOutElastic"},
    };
}

TEST(EaseTest, CurvesMatchTheirClosedForms) {
    for (const Curve& c : Curves()) {
        // Includes both ends, where the special cases apply, and 0.5, where the two halves of the
        // InOut curves join.
        for (double t : {0.0, 0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9, 1.0}) {
            const float got = c.overshoot > 0
                                  ? Easing::Evaluate(c.ease, static_cast<float>(t), c.overshoot)
                                  : Easing::Evaluate(c.ease, static_cast<float>(t));
            // The tolerance covers float arithmetic and the rounding of t itself: 0.1 as a float
            // is not quite the double handed to the formula.
            EXPECT_NEAR(got, c.f(t), 2e-5) << c.name << " at t = " << t;
        }
    }
}

TEST(EaseTest, ProgressOutsideTheUnitRangeIsClamped) {
    for (const Curve& c : Curves()) {
        // No overshoot is passed for any row here, since it does not alter where a curve starts
        // and ends.
        EXPECT_NEAR(Easing::Evaluate(c.ease, -0.5f), 0.0f, 1e-6) << c.name;
        EXPECT_NEAR(Easing::Evaluate(c.ease, 1.5f), 1.0f, 1e-6) << c.name;
    }
}

TEST(EaseTest, BackCurvesSwingPastTheirEnds) {
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.8f), 1.0f);
    // By the reference formula, overshoot 5 gives 1.152 at t = 0.8 and overshoot 2 gives 1.056.
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.8f, 5.0f),
              Easing::Evaluate(Ease::OutBack, 0.8f, 2.0f));
}

}  // namespace
}  // namespace platform
