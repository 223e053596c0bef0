#include "core/EngineOptions.h"

namespace game {
namespace {

// Held here until the physics and tween engines take them (see the start-up notes).
int g_positionIterations = 3;
int g_velocityIterations = 8;
bool g_smoothFrameTime = false;

}  // namespace

void EngineOptions::SetSolverIterations(int positionIterations, int velocityIterations) {
    g_positionIterations = positionIterations;
    g_velocityIterations = velocityIterations;
}
int EngineOptions::PositionIterations() {
    return g_positionIterations;
}
int EngineOptions::VelocityIterations() {
    return g_velocityIterations;
}
void EngineOptions::SetTweenSmoothFrameTime(bool smooth) {
    g_smoothFrameTime = smooth;
}
bool EngineOptions::TweenSmoothFrameTime() {
    return g_smoothFrameTime;
}
void EngineOptions::InitTweens() {}

}  // namespace game
