#pragma once
// Easing curves: maps the linear progress t in [0, 1] of a tween to the progress of its value.
// Every curve gives 0 at t = 0 and 1 at t = 1; the back and elastic curves leave [0, 1] between.

namespace platform {

/// The shape of a tween's progress. In curves start slowly, Out curves end slowly, InOut
/// curves do both; Sine, Quad, Cubic, Quart, Quint and Expo grow steeper in that order, Circ
/// follows a quarter circle, Elastic wobbles like a spring, Back swings past the end and Bounce
/// bounces off it.
enum class Ease {
    /// Stands for the tween settings' default ease (out-quad unless Main changes it).
    Default,
    /// Progress equals time.
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// Evaluates the curves; pure functions, safe on any thread.
struct Easing final {
    /// How far a back curve swings past its ends.
    static constexpr float DEFAULT_OVERSHOOT = 1.70158f;
    /// Elastic curves: amplitude 1 and a period of 0.3 of the duration.
    static constexpr float DEFAULT_AMPLITUDE = 1.0f;
    /// The elastic curves' period, as a fraction of the duration.
    static constexpr float DEFAULT_PERIOD = 0.3f;

    /// The eased progress at `t` (clamped to [0, 1]). `overshoot` is the back curves' overshoot
    /// and the elastic curves' amplitude; `period` is used by the elastic curves only (0 picks
    /// the default). Ease::Default evaluates as OutQuad; tweens resolve it to the settings'
    /// default ease when they are made.
    static float Evaluate(Ease ease, float t, float overshoot = DEFAULT_OVERSHOOT,
                          float period = 0.0f);
};

}  // namespace platform
