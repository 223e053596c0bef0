/*
 * Listens for cuts and emits rings along each one by moving a single particle system from step to
 * step. The callback captures `this`, so OnDestroy must remove it from the event.
 */
#include "game/actors/WaterRipples.h"

#include <cmath>

#include "game/level/LevelCreator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Transform.h"

namespace game {

void WaterRipples::Start() {
    if (levelCreator)
        levelCreator->OnCut.Add([this](glm::vec3 a, glm::vec3 b) { RippleAlong(a, b); }, this);
}

void WaterRipples::OnDestroy() {
    if (levelCreator)
        levelCreator->OnCut.RemoveOwner(this);
}

void WaterRipples::RippleAlong(glm::vec3 from, glm::vec3 to) {
    if (!rings)
        return;
    const float length = glm::length(to - from);
    // A length of 7 gives three steps and four rings, 2.33 apart.
    const int count = std::max(1, static_cast<int>(length / SPACING));
    platform::Transform* t = rings->transform();
    for (int i = 0; i <= count; ++i) {
        const glm::vec3 p = from + (to - from) * (static_cast<float>(i) / count);
        t->SetPosition({p.x, p.y, 0.0f});
        rings->Emit(1);
    }
}

}  // namespace game
