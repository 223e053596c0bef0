#pragma once
// A fish in the pool. Fish are the obstacle of the game: a drawn fence that touches one can
// lose the level, and a fish left outside the water after a cut splashes. A swimming fish moves
// straight ahead along its local up axis (its heading), bounces off the fences it bumps into,
// and on bonus levels also wanders to random headings. When the level moves on to its next
// pool the fish spins away through a portal and reappears in the new one.
//
// Swimming fish do not take the engine's per-frame call: they subscribe OnUpdate to the shared
// hook Main::OnUpdate while they swim, so a fish that stays in place costs nothing per frame.
// A drawn line that touches a fish reaches the input, the HUD and the game flow through their
// Instance; each is skipped when the scene has none. Fish move in the world's x-y plane; z only
// sets their depth. Main thread only.

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "game/level/LevelSegment.h"
#include "platform/anim/Animator.h"
#include "platform/base/Event.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/Component.h"
#include "platform/scene/Resources.h"
#include "platform/time/Coroutine.h"

namespace platform {
class ParticleSystem;
}  // namespace platform

namespace game {

class Fish final : public platform::Behaviour {
  public:
    /// Swimming speed, units per second.
    static constexpr float SPEED = 5.0f;
    /// Longest frame time used for swimming, seconds (a long frame moves at most 0.5 units).
    static constexpr float MAX_FRAME_SECONDS = 0.1f;
    /// Layer mask of the fences (layer 8), which the wall probe looks for.
    static constexpr std::uint32_t FENCE_LAYER_MASK = 256;
    /// Length of the wall probe along the heading, units.
    static constexpr float PROBE_DISTANCE = 1.5f;
    /// How far ahead along a new direction the water is tested, units.
    static constexpr float WATER_TEST_DISTANCE = 1.25f;
    /// Random directions drawn at most when the reflected one leads out of the water.
    static constexpr int MAX_DIRECTION_DRAWS = 25;
    /// A wall bounce: the push away along the new direction (units) and its length (seconds).
    static constexpr float BOUNCE_DISTANCE = 0.5f;
    static constexpr float BOUNCE_SECONDS = 0.2f;
    /// Seconds between two random headings of a wandering fish.
    static constexpr float WANDER_SECONDS = 0.75f;
    /// Seconds between two splash sounds, and their volume.
    static constexpr float SPLASH_REPEAT_SECONDS = 0.4f;
    static constexpr float SPLASH_VOLUME = 0.5f;
    /// Seconds of a teleport: the fish vanishes, moves at the half and swims again at the end.
    static constexpr float TELEPORT_HALF_SECONDS = 2.0f;
    static constexpr float TELEPORT_SECONDS = 4.0f;
    /// Distance of a teleported fish from the new pool's border along both axes, units.
    static constexpr float TELEPORT_BORDER_DISTANCE = 0.75f;
    /// Depth of a fish below its pool's plane (towards the camera), units.
    static constexpr float DEPTH = -3.0f;

    /// The animation controller's hashes of "Random" (the idle variation float) and "Splash"
    /// (the splash trigger).
    static constexpr int RandomAnimationNameHash = platform::Animator::StringToHash("Random");
    static constexpr int SplashAnimationNameHash = platform::Animator::StringToHash("Splash");

    platform::Ref<platform::Animator> animator;
    /// The wake; stopped during a teleport.
    platform::Ref<platform::ParticleSystem> trailParticles;
    /// The fish swims. Set by the level builder.
    bool shouldMove = false;
    /// The fish has splashed out of the water.
    bool isOut = false;
    /// Save-fish levels: a fish the player must cut out of the pool. Set by the level builder.
    bool isBuoy = false;
    /// Played on splash; entry 1 is lifted before it plays.
    std::vector<platform::Ref<platform::ParticleSystem>> deathParticles;
    /// The pool the fish is in; its ground collider is the water test.
    platform::Ref<LevelSegment> levelSegment;
    /// The portal shown at both ends of a teleport.
    platform::Template portal_prefab;
    /// A wall bounce is under way; swimming and further bounces wait for it.
    bool rotating = false;
    /// The fish wanders to random headings (bonus levels).
    bool randomRotation = false;
    /// The last wall probe.
    platform::RaycastHit2D hitinfo2D;
    /// The heading the wandering fish turns towards.
    glm::quat qTo{1.0f, 0.0f, 0.0f, 0.0f};
    /// Turn rate factor of the wandering, per second.
    float rotateSpeed = 2.5f;
    /// Seconds since the last random heading.
    float timer = 0.0f;

    /// Swims one frame. Raised by Main::OnUpdate while the fish is subscribed.
    void OnUpdate();
    /// A new idle variation value; schedules itself again after 1 to 2 seconds.
    void SetRandom();
    /// Whether (x, y) of the world point lies inside the ground collider of levelSegment (false
    /// without one).
    bool IsInWater(glm::vec3 point) const;
    /// Spins the fish away through a portal and, 2 seconds later, places it at a random point of
    /// the new pool; it swims again at 4 seconds if it swims at all.
    void Teleport(LevelSegment* toLevelSegment);
    /// Jumps out of the water: stops swimming, plays the splash and the death particles, and
    /// splashes every 0.4 seconds until hidden.
    void Splash();
    /// One splash sound; schedules itself again.
    void PlaySplash();
    /// Cancels every scheduled call (splash sound, idle variation) and deactivates the fish.
    void Hide();
    /// After `delaySeconds`, turns the fish into one released ball per template and destroys it.
    platform::Routine SpawnMultiplierAndDestroy(std::vector<platform::Template> balls,
                                                float delaySeconds);

    /// Whether OnUpdate is subscribed to Main::OnUpdate now.
    bool IsSwimming() const { return updateHandle_ != 0; }

  protected:
    void Start() override;
    void OnCollisionStay2D(const platform::Collision2D& collision) override;
    void OnTriggerEnter2D(platform::Collider2D* other) override;
    void OnDestroy() override;

  private:
    void Subscribe();
    void Unsubscribe();
    /// The wall bounce: a probe along the heading and, on a fence, a turn away from it.
    void Bounce();
    /// The portal at a world position, under `parent`.
    void SpawnPortal(glm::vec3 position, platform::Transform* parent);

    platform::Event<>::Handle updateHandle_ = 0;
};

}  // namespace game
