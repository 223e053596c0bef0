#pragma once
// A diamond to pick up: it spins about the world's up axis until something reaches its trigger,
// then bursts, hides and goes two seconds later. A picked-up diamond is counted apart from the
// level's share of diamonds (GameData::diamondsInLevel, which the progress judgement rewrites
// after every cut), so it is never lost to a later cut; the win pays both.

#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace platform {
class Collider2D;
class ParticleSystem;
class RendererComponent;
}  // namespace platform

namespace game {

class Diamond final : public platform::Behaviour {
  public:
    /// Seconds of one turn of the spin.
    static constexpr float SPIN_SECONDS = 4.0f;
    /// Seconds the burst plays before the diamond's object goes.
    static constexpr float DESTROY_DELAY_SECONDS = 2.0f;

    platform::Ref<platform::ParticleSystem> particles;
    platform::Ref<platform::RendererComponent> meshRenderer;
    /// Its trigger.
    platform::Ref<platform::Collider2D> collider;

    /// Collider and renderer off, the burst plays, the object goes 2 s later.
    void Explode();

  protected:
    void Start() override;
    void OnTriggerEnter2D(platform::Collider2D* other) override;
    void OnDestroy() override;

  private:
    platform::Tween _spin;
};

}  // namespace game
