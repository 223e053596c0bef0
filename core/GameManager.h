#pragma once
// Runs one level of the game scene from its start: before the first frame it resets the
// level's data, has the pool built and starts play. There is one per game scene; other parts
// reach it through Instance.

#include "platform/scene/Component.h"

namespace platform {
class ParticleSystem;
class Transform;
}  // namespace platform

namespace game {

class Cup;
class LevelCreator;

class GameManager final : public platform::Behaviour {
  public:
    /// The GameManager of the loaded game scene; empty once it is destroyed.
    static inline platform::Ref<GameManager> Instance;

    platform::Ref<LevelCreator> levelCreator;
    /// The cup below the pool.
    platform::Ref<Cup> cup;
    /// Set in the scene; not read.
    platform::Ref<platform::Transform> ground;
    /// Played on a win.
    platform::Ref<platform::ParticleSystem> winParticles;
    /// Not read.
    float timeBeforeNextWaterCheck = 2.0f;

    /// Builds the current pool (LevelCreator::Create).
    void CreateLevel();
    /// Starts play: state Playing and the game-started report, once per level.
    void StartPlaying();

  protected:
    void Awake() override;
    /// Level start: GameData::Reset, the main camera's depth texture, Create, StartPlaying.
    void Start() override;
    void OnDestroy() override;

  private:
    void Play();
};

}  // namespace game
