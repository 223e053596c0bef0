#pragma once
// A ball floating in the pool. While it floats it has no physics; a cut that leaves it outside
// the water releases it (OutOfBorder): its rigid body starts to simulate, it moves under the cup
// and falls into it, and the cup scores it and calls Destroy. Its `value` decides what it does
// to the cup's count: 1 adds one, 2 or more multiplies, 0 or less divides.
//
// The same class carries two special looks, a gem (adds a saved diamond when it reaches the
// cup) and a key carrier (the chest-room key). The ordinary balls (`isNormal`) come from the
// object pool and go back to it on Destroy; every other ball is created and destroyed.
//
// Looks: `ballInWater` is the floating look, `BallOut` the look of a ball that left the water,
// and `materials` are the tints `BallOut` is drawn with, one drawn at random. `mesh` is the
// ball's own picture; its shadow is the `shadow` object, off until a special ball is released.
// Main thread only.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Resources.h"
#include "platform/time/Coroutine.h"

namespace platform {
class CircleCollider2D;
class ParticleSystem;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace platform

namespace game {

class KeyCollectable;

class Ball : public platform::Behaviour {
  public:
    /// Shortest time between two balls' vibrations and sounds, seconds of game time.
    static constexpr float TIME_BETWEEN_VIBRATIONS = 0.2f;
    /// Game time of the last vibration of any ball.
    static inline float lastVibrationTime = 0.0f;

    /// Seconds between two glints of a multiplier ball, drawn in this range each time.
    static constexpr float HIGHLIGHT_MIN_SECONDS = 5.0f;
    static constexpr float HIGHLIGHT_MAX_SECONDS = 10.0f;
    /// The longest wait before a floating gem starts to glint, seconds.
    static constexpr float GEM_GLINT_MAX_DELAY = 2.0f;
    /// The pop-in of Show: seconds and overshoot.
    static constexpr float SHOW_SECONDS = 0.5f;
    static constexpr float SHOW_OVERSHOOT = 10.0f;
    /// The pop sound of an ordinary ball: its own lock (seconds) and volume.
    static constexpr float POP_LOCK_SECONDS = 0.05f;
    static constexpr float POP_VOLUME = 0.75f;
    /// Where the gem count appears: up to this far either side of the ball, this far above it,
    /// at this depth.
    static constexpr float GEM_COUNT_SPREAD = 4.0f;
    static constexpr float GEM_COUNT_RISE = 1.0f;
    static constexpr float GEM_COUNT_Z = -10.0f;
    /// A carried key sits this far in front of the ball, at this scale.
    static constexpr float KEY_LOCAL_Z = -2.0f;
    static constexpr float KEY_SCALE = 0.75f;
    /// Name of the scheduled glint.
    static constexpr const char* HIGHLIGHT_CALL = "Highlight";

    platform::Ref<platform::CircleCollider2D> collider;
    platform::Ref<platform::GameObject> BallOut;
    platform::Ref<platform::Rigidbody2D> rigidbody2D;
    /// Part of the template; not used by the ball itself.
    platform::Template plus_prefab;
    /// Played on release (not for gems).
    platform::Ref<platform::ParticleSystem> particles;
    /// The periodic glint of multiplier balls; also played by Show.
    platform::Ref<platform::ParticleSystem> highlightParticles;
    std::int32_t value = 1;
    /// Tints for BallOut's picture.
    std::vector<platform::Color> materials;
    platform::Ref<platform::SpriteRenderer> mesh;
    /// The ball's shadow, switched on when a ball of a value other than 1 is released.
    platform::Ref<platform::GameObject> shadow;
    bool isOut = false;
    /// The layers of the stream's lanes (set by the template): on release the ball takes the
    /// one its release point picks, so that neighbours in the pool fall in different lanes.
    std::span<const int> laneLayers;
    /// The ball belongs to the object pool: Destroy despawns it.
    bool isNormal = false;
    platform::Ref<platform::GameObject> ballInWater;
    platform::Ref<platform::GameObject> gemObject;
    platform::Ref<platform::SpriteRenderer> gemMesh;
    platform::Ref<platform::ParticleSystem> gemParticlePop;
    platform::Ref<platform::ParticleSystem> gemHighlightParticles;
    /// Created above the cup when a gem reaches it.
    platform::Template gemCountPrefab;
    platform::Color gemUnderWaterMaterial = platform::Color::White();
    platform::Color gemClassicMaterial = platform::Color::White();
    /// The chest-room key carried by this ball, if any.
    platform::Ref<KeyCollectable> keyObject;

    bool IsGem() const { return _isGem; }

    /// Releases the ball: active, physics on and awake, moved under the cup (keeping its world
    /// placement), the key activated, release particles, and for balls of a value other than 1
    /// the glint stopped, a new tint and the shadow on. A released ball ignores further calls.
    virtual void OutOfBorder();
    /// Readies a ball that is not active yet (one just taken from the pool) for OutOfBorder:
    /// the released look, its lane and its body switched on are set while it sleeps, so that it
    /// wakes already released and its body is made once, switched on, where the ball stands
    /// (instead of made switched off and switched on again a moment later). Call OutOfBorder
    /// once it is active; Reset undoes this.
    void PrepareOutOfBorder();
    /// The cup has caught the ball: one vibration and sound for all balls within
    /// TIME_BETWEEN_VIBRATIONS, the gem count, the key collected; back to the pool or destroyed.
    void Destroy();
    /// Removes the ball without scoring it (a ball that missed the cup).
    void Discard();
    /// A ball just taken from the pool floats again: not out, physics off and at rest.
    void Reset();
    /// Pops the ball in: scale from 0 to 1 in SHOW_SECONDS, with the glint.
    void Show();
    void ShowAsGem();
    /// Carries `key`: parented to the ball, in front of it, shown instead of the floating look.
    void ShowAsKey(KeyCollectable* key);

    /// lastVibrationTime back to 0. Tests only.
    static void ResetForTests() { lastVibrationTime = 0.0f; }

  protected:
    void Start() override;
    /// A random entry of `materials` for BallOut's picture.
    void PickMaterial();

  private:
    void Highlight();
    void SwitchVisuals(bool activateGemVisual, bool activateKeyVisual);
    /// The look of a ball that left the water (not for gems).
    void ShowOutLook();
    /// The layer of the stream's lane that the ball's place picks.
    void TakeLane();
    platform::Routine StartDelayed();

    bool _isGem = false;
    /// PrepareOutOfBorder has done its part of the release.
    bool _outPrepared = false;
};

}  // namespace game
