#pragma once
// The engine-wide options that start-up and the quality level set: the 2D physics solver's
// iteration counts and the tween engine's smoothed frame time. Kept in one place so that Main
// and the start-up step say what they want and only this file knows where it goes.

namespace game {

class EngineOptions final {
  public:
    EngineOptions() = delete;

    /// Solver iterations per physics step.
    static void SetSolverIterations(int positionIterations, int velocityIterations);
    static int PositionIterations();
    static int VelocityIterations();

    /// Whether tweens advance by a smoothed frame time.
    static void SetTweenSmoothFrameTime(bool smooth);
    static bool TweenSmoothFrameTime();
    /// Initialises the tween engine with its default options.
    static void InitTweens();
};

}  // namespace game
