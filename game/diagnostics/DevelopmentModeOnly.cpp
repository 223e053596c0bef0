/*
 * Deactivates its own object on waking unless the application reports a development build.
 */
#include "game/diagnostics/DevelopmentModeOnly.h"

#include "platform/base/Application.h"
#include "platform/scene/GameObject.h"

namespace game {

void DevelopmentModeOnly::Awake() {
    if (!platform::Application::IsDevelopmentBuild())
        gameObject()->SetActive(false);
}

}  // namespace game
