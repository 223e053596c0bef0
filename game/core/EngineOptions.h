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
    /// Continuous collision of the physics step (off: a ball never falls farther than its own
    /// size in one step, so the slides hold it without it).
    static void SetContinuousCollision(bool on);

    /// Whether tweens advance by a smoothed frame time.
    static void SetTweenSmoothFrameTime(bool smooth);
    static bool TweenSmoothFrameTime();
    /// Initialises the tween engine with its default options.
    static void InitTweens();
};

}  // namespace game
