#pragma once
// The cup below the pool, where score is made. Every ball that enters its trigger is counted
// (GameData::ballsInCup), changes the running `count` by its value (1 adds one, 2 or more
// multiplies, 0 or less divides by the value's size; 0 leaves it as it is), shows on the cup's
// label and is collected (Ball::Destroy).
//
// Move-based levels: `count` is the level's score, written at once into scoreInLevel and score
// and never cleared. Other levels: `count` is the score of one run of balls, balls less than
// RUN_SECONDS apart; the label shows "+count", and RUN_SECONDS after the last ball the run is
// added to scoreInLevel and score and cleared. GameData::isCupActive is set while a run shows.
// Counts and scores stop at the largest 32-bit value instead of overflowing.
//
// The cup's transform carries the released balls, the slides that guide them in and the
// drain that removes any ball that missed. Main thread only.

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/base/Color.h"
#include "platform/scene/Component.h"

namespace platform {
class ParticleSystem;
class TextMesh;
class Transform;
}  // namespace platform

namespace game {

class Ball;

class Cup final : public platform::Behaviour {
  public:
    /// Where the cup stands on move-based levels.
    static constexpr glm::vec3 MOVE_BASED_POSITION{0.0f, -28.0f, 0.0f};
    /// A run ends this long after its latest ball, seconds.
    static constexpr float RUN_SECONDS = 0.5f;
    /// The resting scale of the cup's picture and the squashed scale its bounce starts from.
    static constexpr glm::vec3 REST_SCALE{250.0f, 250.0f, 100.0f};
    static constexpr glm::vec3 BOUNCE_SCALE{285.0f, 250.0f, 90.0f};
    static constexpr float BOUNCE_SECONDS = 0.2f;
    /// Label punches (start scale, back to 1 in PUNCH_SECONDS) and flashes.
    static constexpr float PUNCH_SECONDS = 0.2f;
    static constexpr float PUNCH_ONE = 1.25f;
    static constexpr float PUNCH_SPECIAL = 1.5f;
    static constexpr float FLASH_SECONDS = 0.5f;
    static constexpr float FADE_IN_SECONDS = 0.2f;
    static constexpr float HIDE_SECONDS = 0.2f;
    static constexpr float HIDE_SCALE = 1.75f;
    static constexpr platform::Color MAGENTA{1.0f, 0.0f, 1.0f, 1.0f};
    static constexpr platform::Color GREEN{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr const char* HIDE_LABEL_CALL = "HideLabel";

    platform::Ref<platform::TextMesh> label;
    platform::Ref<platform::Transform> cupMesh;
    /// Played for every ball whose value is not 1.
    platform::Ref<platform::ParticleSystem> particles;
    /// Moved to each arriving ball and played.
    platform::Ref<platform::ParticleSystem> particlePop;
    /// Shown only with BetterEndLevelSlicesEnabled on and SaveNiceFishGameplayEnabled off.
    platform::Ref<platform::GameObject> jauge;
    /// The part of the gauge that grows along x with the pool's progress towards its goal.
    platform::Ref<platform::Transform> jaugeFill;
    std::int32_t count = 0;
    /// Kept for whoever wants it; no rule reads it.
    std::int32_t maxCount = 0;

    /// Ends the run: the label grows and fades out in green; on other than move-based levels
    /// the run's count is added to the score and cleared.
    void HideLabel();
    void SetMaxCount(int max) { maxCount = max; }

    /// `count` after a ball of `value` (saturating; a value of 0 changes nothing).
    static std::int32_t Apply(std::int32_t count, std::int32_t value);

  protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(platform::Collider2D* other) override;

  private:
    void Catch(Ball& ball);
    void Punch(float from);
    void Flash(platform::Color from);
};

}  // namespace game
