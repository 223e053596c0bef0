#pragma once
// Runs one level of the game scene from its start: before the first frame it resets the
// level's data, has the pool built and starts play. There is one per game scene; other parts
// reach it through Instance.

#include "game/core/GameState.h"
#include "platform/scene/Component.h"
#include "platform/time/Coroutine.h"

namespace platform {
class ParticleSystem;
class Transform;
}  // namespace platform

namespace game {

class Cup;
class Fence;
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
    /// Starts play (state Playing and the game-started report, once per level), after the
    /// chest room when the room is switched on and enough keys are held.
    void StartPlaying();

    // ---- the flow of play (GameFlow.cpp) ----
    /// Asks the screen manager to start playing (the home screen goes, the HUD comes).
    void FirstTouch();
    /// Forwards a cut to the level creator; false when no cut was made.
    bool Connect(Fence& fence1, Fence& fence2, Fence& fencePlaceholder);
    /// Counts a move; the last one stops the input and starts WaitForCupToEnd.
    void DecreaseMoves();
    /// Judges a level whose moves have run out: 2.5 s, then the cup idle for 0.25 s, then a win
    /// with a star or more, else a loss by moves. Scaled time.
    platform::Routine WaitForCupToEnd();
    /// True when the cup is idle (GameData::isCupActive is false).
    bool CheckIfCupIsActive() const;
    /// A pool is passed and pools remain: time scale 0 and an interstitial, then the next pool.
    void MoveToAnotherSegment();
    /// Time scale 1; the view moves down 50 units at once and the next pool is built where the
    /// builder stands, the fish teleport into it, and pool, cup and camera glide back up.
    /// Lowers the difficulty by 0.02.
    void MoveToAnotherSegmentAfterInterstitial();
    /// Ends the level as won; only while playing.
    void Win();
    /// Ends the level as lost in `state`; only while playing.
    void Lose(GameState state);
    /// Resumes a lost level: 2 moves when a move-based level had none left, the fish that are
    /// out of the water dropped, play and input on again.
    void Revive();

  protected:
    void Awake() override;
    /// Level start: GameData::Reset, the main camera's depth texture, Create, StartPlaying.
    void Start() override;
    void OnDestroy() override;

  private:
    void Play();
};

}  // namespace game
