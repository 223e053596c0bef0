/*
 * Carries a ball from floating to released to caught or discarded. Start and the ShowAs methods
 * set the floating look; OutOfBorder, with or without PrepareOutOfBorder first, switches it to the
 * falling look and turns its physics on. Destroy plays the catch effects and ends in Discard,
 * which recycles or deletes the object. The flags isOut and _outPrepared keep the release from
 * running twice, and Reset clears both for the next use.
 */
#include "game/actors/Ball.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/actors/Cup.h"
#include "game/audio/SoundManager.h"
#include "game/flow/GameManager.h"
#include "game/meta/KeyCollectable.h"
#include "platform/base/Random.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/Haptics.h"
#include "platform/services/ObjectPool.h"
#include "platform/time/Time.h"
#include "platform/tween/TransformTweens.h"

namespace game {

void Ball::Start() {
    SwitchVisuals(_isGem, static_cast<bool>(keyObject));
    // Balls of value 2 or more get no tint here: OutOfBorder picks it on release. Ordinary balls
    // are tinted once, here, while balls of value 0 or less are tinted here and again on release.
    if (value >= 2)
        Invoke(
            HIGHLIGHT_CALL, [this] { Highlight(); },
            platform::Random::Range(HIGHLIGHT_MIN_SECONDS, HIGHLIGHT_MAX_SECONDS));
    else if (!_isGem)
        PickMaterial();
    if (_isGem)
        StartCoroutine(StartDelayed());
}

platform::Routine Ball::StartDelayed() {
    co_await platform::WaitForSeconds{platform::Random::Range(0.0f, GEM_GLINT_MAX_DELAY)};
    if (gemHighlightParticles)
        gemHighlightParticles->Play();
}

void Ball::PickMaterial() {
    if (materials.empty())
        return;
    // The upper bound is exclusive: with 3 tints, i is 0, 1 or 2, so it is always a valid index.
    const int i = platform::Random::Range(0, static_cast<int>(materials.size()));
    if (BallOut)
        if (auto* look = BallOut->GetComponent<platform::SpriteRenderer>())
            look->color = materials[static_cast<std::size_t>(i)];
}

void Ball::Highlight() {
    if (highlightParticles)
        highlightParticles->Play();
    // Each glint schedules the next with a fresh random wait, so the chain runs until CancelInvoke
    // in OutOfBorder breaks it.
    Invoke(
        HIGHLIGHT_CALL, [this] { Highlight(); },
        platform::Random::Range(HIGHLIGHT_MIN_SECONDS, HIGHLIGHT_MAX_SECONDS));
}

void Ball::SwitchVisuals(bool activateGemVisual, bool activateKeyVisual) {
    // The gem wins over the key, and either look counts only if its object exists. A gem without
    // gemObject therefore keeps the floating look, though its particle objects below still follow
    // the requested flag.
    const bool showGem = activateGemVisual && gemObject;
    const bool showKey = activateKeyVisual && !showGem && keyObject;
    if (ballInWater)
        ballInWater->SetActive(!showGem && !showKey);
    if (gemObject)
        gemObject->SetActive(showGem);
    if (keyObject)
        keyObject->gameObject()->SetActive(showKey);
    if (gemMesh)
        gemMesh->color = gemUnderWaterMaterial;
    if (gemParticlePop)
        gemParticlePop->gameObject()->SetActive(activateGemVisual);
    if (gemHighlightParticles)
        gemHighlightParticles->gameObject()->SetActive(activateGemVisual);
}

void Ball::Show() {
    platform::Transform* t = transform();
    platform::TweenScale(t, 1.0f, SHOW_SECONDS)
        .From(0.0f)
        .SetEase(platform::Ease::OutBack, SHOW_OVERSHOOT)
        .OnStart([self = platform::Ref<Ball>(this)] {
            if (self && self->highlightParticles)
                self->highlightParticles->Play();
        });
}

void Ball::ShowAsGem() {
    _isGem = true;
    SwitchVisuals(true, false);
}

void Ball::ShowAsKey(KeyCollectable* key) {
    keyObject = key;
    if (key) {
        platform::Transform* k = key->transform();
        // The world placement kept by this call is overwritten at once by the local position and
        // scale below, so the key sits the same way wherever it was before.
        k->SetParent(transform(), true);
        k->SetLocalPosition({0.0f, 0.0f, KEY_LOCAL_Z});
        k->SetLocalScale(glm::vec3{KEY_SCALE});
    }
    SwitchVisuals(false, true);
}

void Ball::ShowOutLook() {
    // A gem keeps its floating look after release. The floating look is also hidden only when
    // there is a BallOut to replace it, so a ball is not left without a picture.
    if (BallOut && !_isGem) {
        BallOut->SetActive(true);
        // The ball has left the water: the floating look goes with it.
        if (ballInWater)
            ballInWater->SetActive(false);
    }
}

void Ball::TakeLane() {
    if (laneLayers.empty())
        return;
    // Cells a ball across, numbered so that the cells around any one take the others.
    const glm::vec3 at = transform()->position();
    // A radius of 0.25 gives cells 0.5 wide. The lower limit of 0.05 keeps the divisions below
    // finite when the radius is zero.
    const float cell = collider ? std::max(0.05f, 2.0f * collider->radius()) : 1.0f;
    const auto cx = static_cast<long>(std::floor(at.x / cell));
    const auto cy = static_cast<long>(std::floor(at.y / cell));
    const auto lanes = static_cast<long>(laneLayers.size());
    // A step sideways changes the number by 1 and a step up by 2, so with 5 lanes the four side
    // neighbours all differ from the centre and from each other. The remainder of a negative
    // number is negative in C++, hence the added lanes: cx = -3, cy = 1 gives -1, then 4, a valid
    // index.
    gameObject()->layer =
        laneLayers[static_cast<std::size_t>(((cx + 2 * cy) % lanes + lanes) % lanes)];
}

void Ball::PrepareOutOfBorder() {
    if (isOut || _outPrepared)
        return;
    _outPrepared = true;
    ShowOutLook();
    if (rigidbody2D) {
        // The lane comes before the switch-on, so the body never simulates on its old layer.
        TakeLane();
        rigidbody2D->SetSimulated(true);
    }
}

void Ball::OutOfBorder() {
    if (isOut)
        return;
    // Set before anything else, so a call made from within the release returns at once. BallDrain
    // also relies on it to tell falling balls from floating ones.
    isOut = true;
    // Reads and clears the flag in one step; when it was set, the look, lane and physics steps
    // below are already done and are skipped.
    const bool prepared = std::exchange(_outPrepared, false);
    gameObject()->SetActive(true);
    if (!prepared)
        ShowOutLook();
    if (rigidbody2D) {
        if (!prepared) {
            TakeLane();
            rigidbody2D->SetSimulated(true);
        }
        rigidbody2D->WakeUp();
    }
    if (GameManager::Instance && GameManager::Instance->cup)
        transform()->SetParent(GameManager::Instance->cup->transform(), true);
    if (keyObject)
        keyObject->DoActivate();
    if (!_isGem && particles)
        particles->Play();
    // Covers multipliers and dividers alike. CancelInvoke drops the pending glint, so a subclass
    // must schedule its own calls after this method, as BallMystery does.
    if (value != 1 && !_isGem) {
        if (highlightParticles)
            highlightParticles->Stop();
        CancelInvoke();
        PickMaterial();
        if (shadow)
            shadow->SetActive(true);
    }
    if (gemMesh)
        gemMesh->color = gemClassicMaterial;
}

void Ball::Destroy() {
    const float now = platform::Time::time();
    // The time is shared by all balls, and only the feedback is held back, not the rest of the
    // catch. With catches at 1.00, 1.10 and 1.25 s the second is silent, and the third plays
    // because 0.25 s have passed since the first.
    if (now - lastVibrationTime >= TIME_BETWEEN_VIBRATIONS) {
        lastVibrationTime = now;
        SoundManager* sound = SoundManager::Instance();
        if (value == 1) {
            platform::Haptics::Light();
            if (sound)
                SoundManager::PlayOneShotTimeLock(sound->ballsPop, POP_LOCK_SECONDS, POP_VOLUME);
        } else {
            platform::Haptics::Medium();
            if (sound)
                SoundManager::PlayOneShot(sound->ballBonus);
        }
    }

    if (_isGem) {
        const glm::vec3 at = transform()->position();
        const glm::vec3 place{at.x + platform::Random::Range(-GEM_COUNT_SPREAD, GEM_COUNT_SPREAD),
                              at.y + GEM_COUNT_RISE, GEM_COUNT_Z};
        if (platform::GameObject* count =
                platform::Instantiate(gemCountPrefab, place, glm::quat{1, 0, 0, 0}))
            count->SetActive(true);
        if (gemParticlePop) {
            gemParticlePop->transform()->SetParent(nullptr, true);
            gemParticlePop->gameObject()->SetActive(true);
            gemParticlePop->Play();
            // Detached, the burst no longer goes with the ball: it clears itself away.
            platform::Destroy(gemParticlePop->gameObject(),
                              gemParticlePop->duration + gemParticlePop->startLifetime.max);
        }
    }
    if (keyObject)
        keyObject->DoCollect();
    // Kept last, since the steps above still use the ball's transform and its child objects.
    Discard();
}

void Ball::Discard() {
    if (isNormal)
        platform::ObjectPool::Despawn(gameObject());
    else
        platform::Destroy(gameObject());
}

void Ball::Reset() {
    isOut = false;
    _outPrepared = false;
    if (rigidbody2D) {
        // Speeds are cleared so that the next release starts from rest instead of resuming the
        // previous fall.
        rigidbody2D->SetVelocity({0.0f, 0.0f});
        rigidbody2D->SetAngularVelocity(0.0f);
        rigidbody2D->SetSimulated(false);
    }
}

}  // namespace game
