#pragma once
// The arrow that sweeps over the row of multipliers of the win screen (x2 to x5 and back) and
// the labels that follow it: the diamonds the multiplier under the arrow would give, and the
// multiplier on the video button. GameData::bonus follows the arrow until Stop.

#include <array>
#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace platform {
class RectTransform;
class Text;
}  // namespace platform

namespace game {

class MultiplierIndicator final : public platform::Behaviour {
  public:
    /// The arrow runs between -REACH and REACH along x.
    static constexpr float REACH = 240.0f;
    static constexpr float STEP_SECONDS = 0.5f;

    /// The slot and multiplier under an arrow at `x` (lower bounds included).
    static int SlotAt(float x);
    static float MultiplierAt(float x);

    std::array<platform::Ref<platform::Text>, 7> labels;
    platform::Ref<platform::RectTransform> arrow;
    platform::Ref<platform::Text> plusLabel;
    platform::Ref<platform::Text> claimLabel;
    platform::Sequence sequenceTween;
    std::int32_t previousIndex = 5;

    /// Reads the multiplier under the arrow into GameData::bonus; a new slot updates the labels.
    void UpdateValue();
    /// Stops the arrow where it is.
    void Stop();

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
