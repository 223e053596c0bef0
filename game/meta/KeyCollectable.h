#pragma once
// The chest-room key that a ball can carry. While its ball floats, the key glows in the water;
// when the ball is released the glow goes (DoActivate), and when the cup takes the ball the key
// is collected (DoCollect): the key count goes up, the key bursts, plays its "Collect"
// animation and its sound, and clears itself away once the burst is over. A key is collected
// once at most.
//
// This header is a door: the balls and the ball spawning reach the key through it, and it
// includes only the engine and the data layer. Main thread only.

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace platform {
class Animator;
class Collider;
class GameObject;
}  // namespace platform

namespace game {

class KeyCollectable final : public platform::Behaviour {
  public:
    /// The animation trigger fired on collection, and the idle state of the key's controller.
    static constexpr const char* COLLECT_TRIGGER = "Collect";
    static constexpr const char* IDLE_ANIMATION = "KeyIdle";
    /// A collected key clears itself away after this many seconds.
    static constexpr float CLEAR_AFTER_SECONDS = 1.0f;

    /// Switched off on collection.
    platform::Ref<platform::Collider> Collider;
    /// The burst of a collected key.
    platform::Ref<platform::GameObject> ParticleGetKey;
    /// The glow of a key still in the water.
    platform::Ref<platform::GameObject> ParticleGlow;
    platform::Ref<platform::Animator> Anim;
    platform::AudioClipPtr CollectSound;

    /// The carrying ball has left the water: the glow goes.
    void DoActivate();
    /// The carrying ball has reached the cup: counts the key once, with its burst, animation
    /// and sound.
    void DoCollect();
    /// Starts the key drifting to and fro along its right axis by `size` (the key balls of the
    /// levels do not drift).
    void Init(float size);
    bool IsCollected() const { return _collected; }

  protected:
    void Start() override;
    void OnDisable() override;

  private:
    bool _collected = false;
    platform::Tween _xTween;
    platform::Tween _yTween;
    platform::Tween _zTween;
};

}  // namespace game
