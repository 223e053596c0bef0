/*
 * Moves a fish through its pool, turns it at fences and reports a touched trigger to the input and
 * game flow. Subscribing to the shared update hook is what makes a fish swim; splashing, hiding
 * and teleporting unsubscribe it, and the end of a teleport subscribes it again. The rotating flag
 * hands movement from the frame update to the bounce tweens and back. Repeating effects reschedule
 * themselves by name, so they run until their calls are cancelled.
 */
#include "game/actors/Fish.h"

#include "game/actors/Ball.h"

#include <algorithm>

#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/RemoteConfigLoader.h"
#include "game/flow/GameManager.h"
#include "game/flow/Main.h"
#include "game/input/InputManager.h"
#include "game/ui/GameCanvas.h"
#include "platform/base/Mathf.h"
#include "platform/base/Random.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/tween/TransformTweens.h"

namespace game {

namespace {

constexpr const char* SET_RANDOM = "SetRandom";
constexpr const char* PLAY_SPLASH = "PlaySplash";
constexpr float IDLE_MIN_SECONDS = 1.0f;
constexpr float IDLE_MAX_SECONDS = 2.0f;
constexpr float SPIN_DEGREES = -1800.0f;
constexpr float REAPPEAR_SCALE_SECONDS = 1.0f;
constexpr float PORTAL_DEPTH = -1.0f;
constexpr float SPLASH_SURFACE_SECONDS = 0.25f;
/// Entry 1 of the death particles starts this far up the screen and rains back on the fish.
constexpr float DEATH_LIFT = 6.0f;
constexpr float BALL_SCATTER = 1.0f;
constexpr float BALL_GROW_SECONDS = 0.25f;
constexpr float BALL_GROW_OVERSHOOT = 5.0f;

glm::vec2 XY(glm::vec3 v) {
    return {v.x, v.y};
}

/// The rotation whose up axis is `direction` (in the x-y plane) and whose forward axis is +z.
glm::quat HeadingRotation(glm::vec2 direction) {
    // The look rotation points its forward axis along the direction and its up axis along -z. The
    // quarter turn about x then brings the fish's up axis onto that forward axis and its forward
    // axis onto +z.
    return platform::Rotation::LookRotation(glm::vec3{direction, 0.0f}, {0.0f, 0.0f, -1.0f}) *
           platform::Rotation::AngleAxis(90.0f, {1.0f, 0.0f, 0.0f});
}

// Takes a pointer to the member, so the clip is read only once a sound manager is known to exist.
void PlaySound(platform::AudioClipPtr SoundManager::*clip, float volume = 1.0f) {
    if (SoundManager* sound = SoundManager::Instance())
        SoundManager::PlayOneShot(sound->*clip, volume);
}

}  // namespace

void Fish::Start() {
    // With the setting on, levels 5, 10, 15 and so on get wandering fish.
    if (RemoteConfigLoader::ABTestConfig.BonusLevelEnabled && GameData::level % 5 == 0)
        randomRotation = true;

    if (shouldMove) {
        Subscribe();
        return;
    }
    if (!animator)
        return;
    // The idle variation is scheduled only if the controller has its parameter. SetRandom then
    // keeps itself going, so one start is enough.
    for (const platform::AnimatorControllerParameter& p : animator->parameters()) {
        if (p.nameHash() == RandomAnimationNameHash) {
            Invoke(
                SET_RANDOM, [this] { SetRandom(); },
                platform::Random::Range(IDLE_MIN_SECONDS, IDLE_MAX_SECONDS));
            break;
        }
    }
}

void Fish::OnDestroy() {
    Unsubscribe();
}

void Fish::Subscribe() {
    // Handle 0 means not subscribed. A second subscription would move the fish twice per frame and
    // lose the first handle.
    if (updateHandle_ != 0)
        return;
    // The hook outlives every fish; the weak reference keeps a fish that went away in the
    // middle of a raise from being called.
    updateHandle_ = Main::OnUpdate.Add(
        [self = platform::Ref<Fish>(this)] {
            if (Fish* fish = self.get())
                fish->OnUpdate();
        },
        this);
}

void Fish::Unsubscribe() {
    if (updateHandle_ == 0)
        return;
    Main::OnUpdate.Remove(updateHandle_);
    updateHandle_ = 0;
}

void Fish::SetRandom() {
    if (animator)
        animator->SetFloat(RandomAnimationNameHash, platform::Random::Value());
    Invoke(
        SET_RANDOM, [this] { SetRandom(); },
        platform::Random::Range(IDLE_MIN_SECONDS, IDLE_MAX_SECONDS));
}

void Fish::OnUpdate() {
    if (rotating)
        return;
    const float frameSeconds = platform::Time::deltaTime();
    const float dt = std::clamp(frameSeconds, 0.0f, MAX_FRAME_SECONDS);
    platform::Transform* t = transform();
    // Moving in the fish's own space makes its rotation its steering: whatever turns the fish also
    // changes its course.
    t->Translate({0.0f, SPEED * dt, 0.0f}, platform::Space::Self);

    if (randomRotation) {
        timer += frameSeconds;
        if (timer > WANDER_SECONDS) {
            // Until the first draw qTo is the identity, so a wandering fish first turns towards
            // straight up.
            qTo = platform::Rotation::AngleAxis(platform::Random::Range(-180.0f, 180.0f),
                                                {0.0f, 0.0f, 1.0f});
            timer = 0.0f;
        }
        // The step is a share of the turn still left: a frame of 0.02 s covers 0.02 * 2.5 = 5
        // percent of it, so the turn slows as it nears the heading.
        t->SetRotation(platform::Rotation::Slerp(t->rotation(), qTo, frameSeconds * rotateSpeed));
    }
}

bool Fish::IsInWater(glm::vec3 point) const {
    if (!levelSegment || !levelSegment->groundCollider2D)
        return false;
    return levelSegment->groundCollider2D->OverlapPoint(XY(point));
}

void Fish::OnCollisionStay2D(const platform::Collision2D& /*collision*/) {
    // Runs for as long as contact lasts, so a fish still against a fence when one bounce ends can
    // start another.
    Bounce();
}

void Fish::Bounce() {
    if (rotating)
        return;
    platform::Transform* t = transform();
    const glm::vec3 position = t->position();
    const glm::vec2 heading = XY(t->up());
    hitinfo2D = platform::Physics2D::Linecast(XY(position), XY(position) + PROBE_DISTANCE * heading,
                                              FENCE_LAYER_MASK);
    // Nothing lies ahead within the probe's length, so a fish that merely brushes a fence with its
    // side keeps its heading.
    if (!hitinfo2D)
        return;

    // Mirrors the heading at the fence: (0.6, 0.8) against a normal of (0, -1) becomes (0.6,
    // -0.8).
    glm::vec2 direction = platform::Vec::Reflect(heading, hitinfo2D.normal);
    const auto leadsIntoWater = [&](glm::vec2 d) {
        return IsInWater(position + glm::vec3{WATER_TEST_DISTANCE * d, 0.0f});
    };
    if (!leadsIntoWater(direction)) {
        // If no draw leads into the water, the last non-zero one stands. That is also the outcome
        // without a pool, where IsInWater is false for every point.
        for (int draw = 0; draw < MAX_DIRECTION_DRAWS; ++draw) {
            const glm::vec2 drawn = platform::Vec::Normalized(platform::Random::InsideUnitCircle());
            // A draw at the very centre has no direction; it counts as a draw but is never
            // taken, so the fish always turns to a real heading.
            if (drawn == glm::vec2{0.0f})
                continue;
            direction = drawn;
            if (leadsIntoWater(direction))
                break;
        }
    }

    // Set before the tweens start, so OnUpdate stops swimming and Bounce ignores further contacts
    // until the turn completes.
    rotating = true;
    platform::TweenMoveBy(t, glm::vec3{BOUNCE_DISTANCE * direction, 0.0f}, BOUNCE_SECONDS)
        .SetEase(platform::Ease::Linear);
    platform::TweenRotate(t, HeadingRotation(direction), BOUNCE_SECONDS).OnComplete([this] {
        rotating = false;
    });
}

void Fish::OnTriggerEnter2D(platform::Collider2D* /*other*/) {
    const ABTestConfig& config = RemoteConfigLoader::ABTestConfig;
    if (config.DontLoseWhenCuttingFish)
        return;
    if (InputManager* input = InputManager::Instance.get())
        input->Lose();
    if (GameData::state == GameState::Playing)
        PlaySound(&SoundManager::hitFence);

    // Level 1 stops here: the touch asks for another try and never reaches the win or lose choice
    // below.
    if (GameData::level == 1) {
        if (!config.SaveNiceFishGameplayEnabled)
            GameCanvas::ShowTutorialBar();
        if (InputManager* input = InputManager::Instance.get())
            input->WaitForNextTouch();
        return;
    }
    GameManager* manager = GameManager::Instance.get();
    if (!manager)
        return;
    // One star is enough to win on a level that is not move-based; with none, the touch loses. A
    // move-based level loses whatever its stars, unless it is a bonus level.
    if (GameData::isBonusLevel || (!GameData::isMoveBased && GameData::starsInLevel >= 1))
        manager->Win();
    else
        manager->Lose(GameState::LoseIntersect);
}

void Fish::Splash() {
    isOut = true;
    platform::TweenMoveZ(transform(), 0.0f, SPLASH_SURFACE_SECONDS);
    if (animator && animator->isActiveAndEnabled())
        animator->SetTrigger(SplashAnimationNameHash);
    Unsubscribe();
    PlaySplash();

    // The lift is in world space, so it goes straight up however the fish is turned, and it comes
    // before the particles start.
    if (deathParticles.size() > 1 && deathParticles[1])
        deathParticles[1]->transform()->Translate({0.0f, DEATH_LIFT, 0.0f}, platform::Space::World);
    for (const auto& particles : deathParticles)
        if (particles)
            particles->Play();
}

void Fish::PlaySplash() {
    PlaySound(&SoundManager::splash, SPLASH_VOLUME);
    // Splash calls this directly, so the first sound is immediate and the next follows 0.4 seconds
    // later, until Hide cancels the pending call.
    Invoke(
        PLAY_SPLASH, [this] { PlaySplash(); }, SPLASH_REPEAT_SECONDS);
}

void Fish::Hide() {
    CancelInvoke();
    // A hidden fish never comes back, so it stops swimming too.
    Unsubscribe();
    gameObject()->SetActive(false);
}

void Fish::SpawnPortal(glm::vec3 position, platform::Transform* parent) {
    if (!portal_prefab)
        return;
    platform::Instantiate(portal_prefab, position + glm::vec3{0.0f, 0.0f, PORTAL_DEPTH},
                          platform::Rotation::AngleAxis(-90.0f, {1.0f, 0.0f, 0.0f}), parent);
}

void Fish::Teleport(LevelSegment* toLevelSegment) {
    platform::Transform* t = transform();
    // The first portal must be placed before levelSegment changes, since it belongs under the pool
    // the fish is leaving.
    SpawnPortal(t->position(), levelSegment ? levelSegment->transform() : nullptr);
    Unsubscribe();
    levelSegment = toLevelSegment;
    if (trailParticles)
        trailParticles->Stop();

    // Each spin is -1800 degrees, five full turns in 2 seconds, so the fish ends it with the
    // heading it started with.
    const auto spin = [t] {
        return platform::TweenLocalRotate(t, glm::vec3{0.0f, 0.0f, SPIN_DEGREES},
                                          TELEPORT_HALF_SECONDS,
                                          platform::RotateMode::LocalAxisAdd);
    };
    // The fish spins and shrinks from 0 to 2 seconds, moves at 2 while its scale is zero, grows
    // back by 3 and stops spinning at 4.
    platform::Sequence sequence = platform::Sequence::Create();
    sequence.SetTarget(t);
    sequence.Insert(0.0f, spin());
    sequence.Insert(0.0f, platform::TweenScale(t, 0.0f, TELEPORT_HALF_SECONDS));
    sequence.InsertCallback(TELEPORT_HALF_SECONDS, [this] {
        LevelSegment* pool = levelSegment.get();
        // If the new pool is gone by now, the fish is not moved, but the rest of the sequence
        // still brings it back to full size.
        if (!pool)
            return;
        const glm::vec3 point =
            pool->GetRandomPointInsidePolygonFromFence(TELEPORT_BORDER_DISTANCE);
        platform::Transform* self = transform();
        // The parent is changed first because the next line sets a position relative to it; in the
        // other order the point would be measured from the old parent.
        self->SetParent(pool->transform(), true);
        self->SetLocalPosition(point + glm::vec3{0.0f, 0.0f, DEPTH});
        SpawnPortal(self->position(), pool->transform());
    });
    sequence.Insert(TELEPORT_HALF_SECONDS, platform::TweenScale(t, 1.0f, REAPPEAR_SCALE_SECONDS));
    sequence.Insert(TELEPORT_HALF_SECONDS, spin());
    sequence.InsertCallback(TELEPORT_SECONDS, [this] {
        if (trailParticles)
            trailParticles->Play();
        if (shouldMove)
            Subscribe();
    });
}

// The templates are taken by value, so the routine owns its list throughout the wait, whatever
// happens to the caller's.
platform::Routine Fish::SpawnMultiplierAndDestroy(std::vector<platform::Template> balls,
                                                  float delaySeconds) {
    // The routine may run on another object (the cut starts it on the level creator), so the
    // fish can be gone by the time the wait ends.
    const platform::Ref<Fish> self = this;
    co_await platform::WaitForSeconds{delaySeconds};
    if (!self)
        co_return;
    platform::Transform* t = transform();
    for (const platform::Template& ball : balls) {
        // Each ball lands up to 1 unit from the fish along each axis, so several do not start on
        // one spot.
        const float up = platform::Random::Range(-BALL_SCATTER, BALL_SCATTER);
        const float right = platform::Random::Range(-BALL_SCATTER, BALL_SCATTER);
        const glm::vec3 at =
            t->position() + up * glm::vec3{0.0f, 1.0f, 0.0f} + right * glm::vec3{1.0f, 0.0f, 0.0f};
        platform::GameObject* spawned = platform::Instantiate(ball, at, t->rotation());
        if (!spawned)
            continue;
        if (auto* released = spawned->GetComponent<Ball>())
            released->OutOfBorder();
        platform::TweenScale(spawned->transform(), 1.0f, BALL_GROW_SECONDS)
            .From(glm::vec3{0.0f})
            .SetEase(platform::Ease::OutBack, BALL_GROW_OVERSHOOT);
    }
    // The fish goes last, as its position and rotation place every ball.
    platform::Destroy(gameObject());
}

}  // namespace game
