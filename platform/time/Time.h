#pragma once
// The engine's clocks. Game code reads time only from here: scaled time stops while the time
// scale is 0, unscaled ("real") time keeps running. Under the virtual clock both advance by the
// exact amounts the run loop passes to Engine::Step, so runs are reproducible.

#include <cstdint>

namespace platform {

class Time final {
  public:
    /// Seconds the current frame advanced scaled time by (the fixed step inside FixedUpdate).
    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    /// Seconds the current frame took in real time, ignoring the time scale.
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    /// A smoothed deltaTime for motion that should not stutter with single slow frames.
    static float smoothDeltaTime() { return smoothDeltaTime_; }
    /// Scaled seconds since start-up (at the current frame, or the current fixed step).
    static float time() { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
    static double timeAsDouble() { return inFixedStep_ ? fixedTime_ : time_; }
    /// Real seconds since start-up at the current frame.
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static double unscaledTimeAsDouble() { return unscaledTime_; }
    /// Real seconds since start-up; under the virtual clock the same as unscaledTime.
    static float realtimeSinceStartup() { return static_cast<float>(unscaledTime_); }
    /// Scaled time of the current or last fixed step.
    static float fixedTime() { return static_cast<float>(fixedTime_); }
    /// Length of one physics step in scaled seconds (0.02).
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static void SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds; }
    /// 1 runs at normal speed, 0 pauses scaled time and physics steps.
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    /// Frames begun since start-up; the first frame is 1.
    static std::int64_t frameCount() { return frameCount_; }
    /// Longest scaled step a single frame may take (a stall does not fling objects across).
    static float maximumDeltaTime() { return maximumDeltaTime_; }
    static bool inFixedTimeStep() { return inFixedStep_; }

    // Called by the engine's frame loop only.
    static void BeginFrame(float unscaledSeconds);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void ResetForTests();

  private:
    static inline float deltaTime_ = 0.0f;
    static inline float unscaledDeltaTime_ = 0.0f;
    static inline float smoothDeltaTime_ = 0.0f;
    static inline double time_ = 0.0;
    static inline double unscaledTime_ = 0.0;
    static inline double fixedTime_ = 0.0;
    static inline float fixedDeltaTime_ = 0.02f;
    static inline float timeScale_ = 1.0f;
    static inline float maximumDeltaTime_ = 1.0f / 3.0f;
    static inline std::int64_t frameCount_ = 0;
    static inline bool inFixedStep_ = false;
};

}  // namespace platform
