#pragma once
// Water draining away: a percentage that counts down from 100 to 0 over 20 s of game time while
// two wave layers calm down (wave height from 12 to 1) and sink by 50 units in their parent.
// A new display starts counting at once; StartProgress starts it again from 100.

#include "platform/scene/Component.h"

namespace platform {
class RectTransform;
class Text;
}  // namespace platform

namespace game {

class WaveMeshEffect;

class WavesProgress final : public platform::Behaviour {
  public:
    /// The back and the front wave layers.
    platform::Ref<WaveMeshEffect> wavesBack, wavesFront;
    /// Shows the percentage.
    platform::Ref<platform::Text> txtProgress;
    /// Wave height at 100 % and at 0 %.
    static constexpr float MaxWavesHeight = 12.0f;
    static constexpr float MinWaveHeight = 1.0f;
    /// The percentage left.
    float progress = 100.0f;
    /// The count-down runs.
    bool isProgress = true;

    /// Restarts the count-down from 100 %.
    void StartProgress();

  protected:
    void Update() override;

  private:
    /// The layers' rectangles, looked up on first use.
    platform::Ref<platform::RectTransform> rectBack, rectFront;
};

}  // namespace game
