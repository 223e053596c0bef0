#pragma once
// The one object that lives for the whole process: made from the template "Main" before the
// first scene, it follows the quality level (physics iterations, tween smoothing, the low
// quality flag), starts the music, hands the advert pacing to the publisher SDK once the remote
// configuration is in, and raises the shared hooks OnUpdate (every frame) and OnFixedUpdate
// (every physics step), to which other objects subscribe instead of updating themselves.
// Main thread only.

#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace game {

class Main final : public platform::Behaviour {
  public:
    static constexpr const char* TEMPLATE_NAME = "Main";

    /// The single Main, made from its template on first use (nullptr only when the template
    /// is missing).
    static Main* Instance();

    /// Raised once per frame and once per physics step, in subscription order. Each holds one
    /// callback that does nothing from static initialisation on, so it is never empty.
    static inline platform::Event<> OnUpdate = [] {
        platform::Event<> e;
        e.Add([] {});
        return e;
    }();
    static inline platform::Event<> OnFixedUpdate = [] {
        platform::Event<> e;
        e.Add([] {});
        return e;
    }();

    /// Follows the engine's quality level: the lowest level gets fewer solver iterations and no
    /// tween smoothing, and marks the process as low quality for good.
    void QualityLevelChanged();

    /// Both hooks back to their one empty callback. Tests only.
    static void ResetForTests();

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

  private:
    static inline platform::Ref<Main> _Instance;
};

}  // namespace game
