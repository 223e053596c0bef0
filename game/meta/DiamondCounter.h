#pragma once
// The chest room's diamond counter: the saved diamonds, counted up as the diamonds of an opened
// chest land on it. Part of the chest room's reward module.

#include <cstdint>

#include "platform/scene/Component.h"

namespace platform {
class RectTransform;
class Text;
}  // namespace platform

namespace game {

class DiamondCounter final : public platform::Behaviour {
  public:
    platform::Ref<platform::Text> label;
    /// Where the flying diamonds land.
    platform::Ref<platform::RectTransform> target;

    /// The count shown now.
    std::int32_t Shown() const { return _shown; }
    /// Shows the saved diamonds.
    void Sync();
    /// Counts `amount` more (never past the saved diamonds) and pulses.
    void Add(std::int32_t amount);

  protected:
    void Start() override;
    void Update() override;

  private:
    void Write();

    std::int32_t _shown = 0;
    float _pulse = 0.0f;
};

}  // namespace game
