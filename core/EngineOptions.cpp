/*
 * Keeps the physics solver's two iteration counts in file-level variables and hands every tween
 * setting straight to platform::Tween, which holds that state itself.
 */
#include "core/EngineOptions.h"

#include "platform/tween/Tween.h"

namespace game {
namespace {

// Held here until the physics engine takes them (see the start-up notes).
int g_positionIterations = 3;
// This default lasts only until SetSolverIterations runs: StartUp passes 3 and 5, so
// VelocityIterations() gives 8 before it and 5 after.
int g_velocityIterations = 8;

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
    platform::Tween::SetSmoothFrameTime(smooth);
}
bool EngineOptions::TweenSmoothFrameTime() {
    return platform::Tween::SmoothFrameTime();
}
void EngineOptions::InitTweens() {
    platform::Tween::Init();
}

}  // namespace game
