/*
 * Takes a key from its glow to its collection. DoActivate only puts out the glow, while DoCollect
 * detaches the key, reports it to the keys manager, starts the effects and schedules the
 * destruction. Init stands apart: it starts three endless tweens, one per axis, which DoCollect
 * has to kill. The _collected flag makes a second DoCollect do nothing and keeps Start from
 * lighting the glow of a key already taken.
 */
#include "game/meta/KeyCollectable.h"

#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/meta/ChestRoomKeysManager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace game {
namespace {

constexpr float DRIFT_SECONDS = 7.5f;
constexpr float BOB_SECONDS = 1.2f;
constexpr float BOB_DROP = 25.0f;

void PlayParticles(platform::GameObject* object) {
    for (platform::ParticleSystem* p : object->GetComponentsInChildren<platform::ParticleSystem>())
        p->Play();
}

}  // namespace

void KeyCollectable::Start() {
    if (platform::GameObject* glow = ParticleGlow.get())
        glow->SetActive(!_collected);
}

void KeyCollectable::OnDisable() {
    if (platform::GameObject* burst = ParticleGetKey.get())
        burst->SetActive(false);
}

void KeyCollectable::DoActivate() {
    if (platform::GameObject* glow = ParticleGlow.get())
        glow->SetActive(false);
}

void KeyCollectable::DoCollect() {
    if (_collected)
        return;
    // The ball goes back to the pool or away at once: the key lives on alone for its burst.
    transform()->SetParent(nullptr, true);
    // Comes after the detaching, so that an inactive former parent cannot keep the key hidden.
    gameObject()->SetActive(true);
    if (platform::GameObject* glow = ParticleGlow.get())
        glow->SetActive(false);
    if (platform::GameObject* burst = ParticleGetKey.get()) {
        burst->SetActive(true);
        PlayParticles(burst);
    }
    if (platform::Collider* collider = Collider.get())
        collider->SetEnabled(false);
    if (ChestRoomKeysManager* keys = ChestRoomKeysManager::Instance())
        keys->ComputeKeyCollected(GameData::level);
    if (platform::Animator* anim = Anim.get())
        anim->SetTrigger(COLLECT_TRIGGER);
    SoundManager::PlayOneShot(CollectSound);
    _collected = true;
    // The tweens loop without end and their callbacks hold a bare transform pointer, so they are
    // stopped before the object goes.
    for (platform::Tween* tween : {&_xTween, &_yTween, &_zTween})
        if (tween->IsActive())
            tween->Kill();
    // The delay gives the burst and the animation time to be seen.
    platform::Destroy(gameObject(), CLEAR_AFTER_SECONDS);
}

void KeyCollectable::Init(float size) {
    platform::Transform* t = transform();
    const glm::vec3 p = t->localPosition();
    const glm::vec3 r = t->rotation() * glm::vec3{1.0f, 0.0f, 0.0f};
    // Starts the key at one end of its path: with a local x of 10, a right axis of (1, 0, 0) and a
    // size of 3, x starts at 7 and its tween ends at 13.
    t->SetLocalPosition(p - r * size);
    const float y = t->localPosition().y - BOB_DROP;
    _xTween = platform::Tween::To([t] { return t->position().x; },
                                  [t](float x) {
                                      // Reads the position afresh and changes one axis only, so
                                      // the three tweens run together without undoing each other.
                                      glm::vec3 w = t->position();
                                      w.x = x;
                                      t->SetPosition(w);
                                  },
                                  p.x + r.x * size, DRIFT_SECONDS)
                  .SetEase(platform::Ease::Linear)
                  .SetLoops(-1, platform::LoopType::Yoyo)
                  .SetTarget(t);
    _yTween = platform::Tween::To([t] { return t->position().y; },
                                  [t](float v) {
                                      glm::vec3 w = t->position();
                                      w.y = v;
                                      t->SetPosition(w);
                                  },
                                  y, BOB_SECONDS)
                  .SetEase(platform::Ease::OutQuad)
                  .SetLoops(-1, platform::LoopType::Yoyo)
                  .SetTarget(t);
    // Has the same length and ease as the x tween, so x and z stay in step and the drift follows a
    // straight line.
    _zTween = platform::Tween::To([t] { return t->position().z; },
                                  [t](float z) {
                                      glm::vec3 w = t->position();
                                      w.z = z;
                                      t->SetPosition(w);
                                  },
                                  p.z + r.z * size, DRIFT_SECONDS)
                  .SetEase(platform::Ease::Linear)
                  .SetLoops(-1, platform::LoopType::Yoyo)
                  .SetTarget(t);
}

}  // namespace game
