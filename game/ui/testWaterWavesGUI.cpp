/*
 * Registers a draw callback with the immediate-mode interface while the component is enabled, and
 * turns a button press into a change of picture and water.
 */
#include "game/ui/testWaterWavesGUI.h"

#include "game/ui/PhotoWaterWaves.h"
#include "platform/ui/ImmediateGui.h"

namespace game {

void testWaterWavesGUI::OnEnable() {
    platform::ImmediateGui::Add(this, [this] { OnGUI(); });
}

void testWaterWavesGUI::OnDisable() {
    platform::ImmediateGui::Remove(this);
}

void testWaterWavesGUI::OnGUI() {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const WaterWavesItem& item = items[i];
        // The step of 45 for buttons 35 high leaves gaps of 10: item 2 starts at y = 100.
        const platform::Rect button{10.0f, 10.0f + 45.0f * static_cast<float>(i), 130.0f, 35.0f};
        if (platform::GUI::Button(button, item.Name) && photoWaterWaves)
            photoWaterWaves->ChangePhotoTexture(item.PhotoSprite, item.WaterSprite);
    }
}

}  // namespace game
