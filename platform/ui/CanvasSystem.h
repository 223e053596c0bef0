#pragma once
// Fits the canvases to the screen before each frame and, at the end of the frame, adds their
// drawing to the screen-space draw list: canvases in sortingOrder, each tree depth first.

#include "platform/scene/Engine.h"
#include "platform/ui/UiDraw.h"

namespace platform {

/// Made by the first canvas that wakes; one per engine.
class CanvasSystem final : public EngineSystem {
  public:
    /// After input polling (-1000), before the event system (-900).
    int Order() const override { return -950; }
    /// Lays out every canvas for this frame's screen.
    void PreFrame() override;
    /// Builds the interface drawing and submits it to the screen-space draw list.
    void Render() override;

    /// Lays out every canvas for the current screen.
    static void UpdateLayouts();
    /// This frame's interface drawing, without submitting it.
    static UiDrawList Build();
};

}  // namespace platform
