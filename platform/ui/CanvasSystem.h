#pragma once
// Fits the canvases to the screen before each frame and, at the end of the frame, adds their
// drawing to the screen-space draw list: canvases in sortingOrder, each tree depth first.

#include "platform/scene/Engine.h"
#include "platform/ui/UiDraw.h"

namespace platform {

class CanvasSystem final : public EngineSystem {
  public:
    int Order() const override { return -950; }
    void PreFrame() override;
    void Render() override;

    /// Lays out every canvas for the current screen.
    static void UpdateLayouts();
    /// This frame's interface drawing, without submitting it.
    static UiDrawList Build();
};

}  // namespace platform
