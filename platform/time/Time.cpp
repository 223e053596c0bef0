/*
 * Advances the engine's clocks: BeginFrame moves real and scaled time once per frame, while the
 * fixed-step pair moves a separate clock and makes deltaTime and time report it until
 * EndFixedStep.
 */
#include "platform/time/Time.h"

#include <algorithm>

namespace platform {

void Time::BeginFrame(float unscaledSeconds) {
    unscaledSeconds = std::max(0.0f, unscaledSeconds);
    ++frameCount_;
    unscaledDeltaTime_ = unscaledSeconds;
    unscaledTime_ += unscaledSeconds;
    // The cap applies before the scale: with the initial cap, a 2 s stall at scale 0.5 adds 1/6 s.
    deltaTime_ = std::min(unscaledSeconds, maximumDeltaTime_) * timeScale_;
    time_ += deltaTime_;
    smoothDeltaTime_ = frameCount_ == 1 ? deltaTime_ : smoothDeltaTime_ * 0.8f + deltaTime_ * 0.2f;
}

void Time::BeginFixedStep() {
    fixedTime_ += fixedDeltaTime_;
    inFixedStep_ = true;
}

void Time::EndFixedStep() {
    inFixedStep_ = false;
}

void Time::ResetForTests() {
    deltaTime_ = unscaledDeltaTime_ = smoothDeltaTime_ = 0.0f;
    time_ = unscaledTime_ = fixedTime_ = 0.0;
    fixedDeltaTime_ = 0.02f;
    timeScale_ = 1.0f;
    maximumDeltaTime_ = 1.0f / 3.0f;
    frameCount_ = 0;
    inFixedStep_ = false;
}

}  // namespace platform
