#pragma once
// The mystery ball: a ball that turns into another one a moment after it is released. Which
// one is drawn before its first frame: entry 0 or 1 of `ball_prefabs` three times out of four
// (0.375 each), else entry 2 three times out of four of the rest (0.1875), else entry 3
// (0.0625). A quarter of a second after release the new ball appears where the mystery ball
// is, already released, and grows in while the mystery ball shrinks away; the mystery ball is
// gone half a second after its release. Main thread only.

#include <vector>

#include "game/actors/Ball.h"

namespace game {

class BallMystery final : public Ball {
  public:
    /// Seconds from release to the change.
    static constexpr float CHANGE_DELAY = 0.25f;
    /// The new ball grows from nothing in this time, with this overshoot; the mystery ball
    /// shrinks away in the same time and is destroyed when it has.
    static constexpr float CHANGE_SECONDS = 0.25f;
    static constexpr float CHANGE_OVERSHOOT = 5.0f;
    static constexpr const char* CHANGE_CALL = "ChangeBall";

    /// What the mystery ball can turn into; entries 0 to 3 are used.
    std::vector<platform::Template> ball_prefabs;
    platform::Ref<platform::ParticleSystem> changeParticles;
    /// Index into ball_prefabs, drawn before the first frame.
    int random = 0;

    /// The index a mystery ball draws from the shared generator: two draws at most.
    static int DrawIndex();

    /// Releases the ball as any ball, then schedules the change.
    void OutOfBorder() override;

  protected:
    /// Draws `random`; none of the ordinary ball's start step (look, glint, tint).
    void Start() override;

  private:
    void ChangeBall();
};

}  // namespace game
