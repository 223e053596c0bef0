/*
 * Builds the poles of the drawn line's fence and sets what is visible at the start; afterwards
 * Show and Hide switch the bar and poles together, and Length measures between the poles that
 * SetPoints has moved.
 */
#include "game/level/FencePlaceholder.h"

#include <glm/geometric.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace game {

void FencePlaceholder::Awake() {
    // Poles from this template go to the top of the scene; the fallback puts them under the
    // fence's parent.
    if (pole_abtest_prefab)
        CreatePoles(pole_abtest_prefab, nullptr);
    else
        Fence::Awake();
    for (auto& object : defaultObjects)
        if (object)
            object->SetActive(false);
    for (auto& object : abTestObjects)
        if (object)
            object->SetActive(true);
    if (gestureDefault)
        gestureDefault->SetActive(false);
    if (gestureABTest)
        gestureABTest->SetActive(false);
}

void FencePlaceholder::Show() {
    gameObject()->SetActive(true);
    // The poles are not children of this object, so activating it does not reach them.
    if (pole1)
        pole1->SetActive(true);
    if (pole2)
        pole2->SetActive(true);
}

void FencePlaceholder::Hide() {
    gameObject()->SetActive(false);
    if (pole1)
        pole1->SetActive(false);
    if (pole2)
        pole2->SetActive(false);
}

float FencePlaceholder::Length() const {
    if (!pole1 || !pole2)
        return 0.0f;
    return glm::distance(pole2->transform()->position(), pole1->transform()->position());
}

}  // namespace game
