/*
 * Drives a label, the wave height and the vertical position of two layers from the single value
 * `progress`. Update does nothing once the count-down has stopped, until StartProgress sets it
 * going again.
 */
#include "game/ui/WavesProgress.h"

#include <fmt/format.h>

#include "game/ui/WaveMeshEffect.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

void WavesProgress::StartProgress() {
    progress = 100.0f;
    isProgress = true;
}

void WavesProgress::Update() {
    if (!isProgress)
        return;
    progress -= 5.0f * platform::Time::deltaTime();
    // Clamping before the display steps lets the last running frame still write 0%, height 1 and y
    // -50.
    if (progress <= 0.0f) {
        progress = 0.0f;
        isProgress = false;
    }
    // The cast drops the fraction, so 99.9 shows as 99%.
    if (txtProgress)
        txtProgress->text = fmt::format("{}%", static_cast<int>(progress));
    // At 50 the height is 1 + 11 x 0.5 = 6.5, and the layers below lie at y -25.
    const float height = MinWaveHeight + (MaxWavesHeight - MinWaveHeight) * progress / 100.0f;
    for (WaveMeshEffect* layer : {wavesBack.get(), wavesFront.get()})
        if (layer)
            layer->SetWaveHeight(height);
    if (!rectBack && wavesBack)
        rectBack = dynamic_cast<platform::RectTransform*>(wavesBack->transform());
    if (!rectFront && wavesFront)
        rectFront = dynamic_cast<platform::RectTransform*>(wavesFront->transform());
    // The layers sink together in their parent, keeping the front layer's x and depth.
    if (platform::RectTransform* front = rectFront.get()) {
        const glm::vec3 at = front->localPosition();
        const glm::vec3 to{at.x, -50.0f + 50.0f * progress / 100.0f, at.z};
        front->SetLocalPosition(to);
        if (platform::RectTransform* back = rectBack.get())
            back->SetLocalPosition(to);
    }
}

}  // namespace game
