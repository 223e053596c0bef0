#pragma once
// The renderer's side of the draw list. Internal to platform/render.

#include <cstddef>
#include <string_view>

#include "platform/render/Device.h"

namespace platform::render_detail {

/// Draws this frame's screen-space list into the batch in submission order, then clears it.
void ReplayDrawList(Batch& batch);
/// Commands recorded this frame and not yet drawn.
std::size_t PendingDrawCommands();
/// Drops this frame's list undrawn (a frame that is not shown).
void DiscardDrawList();
/// Tagged text laid out in `rect` and drawn through `transform`.
void DrawText(Batch& batch, std::string_view text, const TextStyle& style, Rect rect,
              const Affine2D& transform);

}  // namespace platform::render_detail
