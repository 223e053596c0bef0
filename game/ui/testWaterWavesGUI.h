#pragma once
// A development panel for the picture with its water: one button per item down the top-left
// corner of the screen, each showing its picture and water. It draws in the immediate-mode
// interface pass while enabled; put it on a development-only object.

#include <vector>

#include "game/ui/WaterWavesItem.h"
#include "platform/scene/Component.h"

namespace game {

class PhotoWaterWaves;

class testWaterWavesGUI final : public platform::Behaviour {
  public:
    platform::Ref<PhotoWaterWaves> photoWaterWaves;
    /// May be empty: no buttons.
    std::vector<WaterWavesItem> items;

    /// The panel's drawing and its buttons, in the immediate-mode pass.
    void OnGUI();

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
