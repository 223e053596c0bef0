/*
 * Forwards each option straight to the static settings of the physics and tween engines. Nothing
 * is stored here, so a getter returns whatever the engine holds at that moment, including a value
 * set elsewhere.
 */
#include "game/core/EngineOptions.h"

#include "platform/physics/Physics2D.h"
#include "platform/tween/Tween.h"

namespace game {

// Both counts are replaced together; to change one, pass the current value of the other from its
// getter.
void EngineOptions::SetSolverIterations(int positionIterations, int velocityIterations) {
    platform::Physics2D::positionIterations = positionIterations;
    platform::Physics2D::velocityIterations = velocityIterations;
}
int EngineOptions::PositionIterations() {
    return platform::Physics2D::positionIterations;
}
int EngineOptions::VelocityIterations() {
    return platform::Physics2D::velocityIterations;
}
void EngineOptions::SetContinuousCollision(bool on) {
    platform::Physics2D::continuousCollision = on;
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
