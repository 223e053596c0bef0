#pragma once
// The hint of level 1: a hand that slides across the pool, again and again, until the first
// cut. The object deactivates itself when it is created; Show brings it up when play starts on
// level 1 and Hide takes it away at the first cut there. Main thread only.

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace game {

class Tutorial final : public platform::Behaviour {
  public:
    /// The hand's slide, in the tutorial object's space: from START to END in SLIDE_SECONDS,
    /// linear, restarting for ever.
    static constexpr glm::vec3 HAND_START{-8.89f, 5.75f, -4.26f};
    static constexpr glm::vec3 HAND_END{10.0f, 5.75f, 0.0f};
    static constexpr float SLIDE_SECONDS = 2.0f;

    /// The tutorial of the scene; empty once it is destroyed.
    static inline platform::Ref<Tutorial> Instance;

    /// The sliding hand; the tutorial's template carries it (asserted when the tutorial wakes).
    platform::Ref<platform::GameObject> gesture;
    /// A picture of the line to draw; it never moves.
    platform::Ref<platform::GameObject> line;
    /// The hint is on screen.
    bool isActive = false;

    /// Activates the tutorial and starts the hand's slide. Nothing without a tutorial.
    static void Show();
    /// Deactivates the tutorial when it is on screen.
    static void Hide();

  protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
