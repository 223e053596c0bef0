#pragma once
// The full-screen shade: it fades a scene in when the scene starts and covers the screen before
// the game scene is loaded again.

#include "platform/scene/Component.h"

namespace platform {
class CanvasGroup;
}

namespace game {

class ShadowCanvas final : public platform::Behaviour {
  public:
    /// The scene that FadeIn loads.
    static constexpr const char* GAME_SCENE = "GameScene";

    /// The group that covers the screen.
    platform::Ref<platform::CanvasGroup> canvasGroup;

    /// Reveals the scene: alpha 1 to 0 in 0.5 s after 0.1 s, then the shade destroys itself.
    /// Touches pass through it meanwhile.
    void FadeOut();
    /// Covers the screen: alpha 0 to 1 in 0.5 s, then "GameScene" is loaded. It takes every
    /// touch from the start, so nothing under it can be pressed again.
    void FadeIn();
};

}  // namespace game
