#pragma once
// Internal to platform/ui: the walk over a canvas's elements shared by drawing and touch tests.

#include <functional>
#include <optional>

#include "platform/render/Draw.h"

namespace platform {

class Canvas;
class GameObject;

/// One element of a canvas as the walk reaches it, with what the groups above it decide.
struct UiNode {
    GameObject* object = nullptr;
    /// The product of the canvas groups' alphas down to here.
    float alpha = 1.0f;
    /// False when a canvas group above turns controls off.
    bool interactable = true;
    /// False when a canvas group above lets touches through.
    bool blocksRaycasts = true;
    /// The screen rectangle drawing and touches are limited to, if any.
    std::optional<Rect> clip;
    /// Extra screen-space transform for drawing only (a pressed button's shrink).
    Affine2D visual{1.0f};
};

/// Visits every active object of the canvas's tree depth first in sibling order. `clip` is called
/// with true before the children of a clipping element and with false after them.
void WalkCanvas(Canvas* canvas, const std::function<void(const UiNode&)>& visit,
                const std::function<void(const UiNode&, bool enter)>& clip = {});

/// The root canvases that are active, in drawing order.
std::vector<Canvas*> CanvasesInDrawOrder();

}  // namespace platform
