#pragma once
// Settings shared by an element and everything under it: alpha multiplies down the tree,
// `interactable` false stops the controls below from reacting, `blocksRaycasts` false lets
// touches pass through to what lies beneath. ignoreParentGroups starts afresh from this group.

#include "platform/scene/Component.h"

namespace platform {

class CanvasGroup : public Behaviour {
  public:
    /// Multiplies the alpha of everything drawn under it (0..1).
    float alpha = 1.0f;
    /// False: no control under it reacts to fingers.
    bool interactable = true;
    /// False: touches pass through the elements under it.
    bool blocksRaycasts = true;
    /// True: the groups above have no say over the elements under this one.
    bool ignoreParentGroups = false;
};

/// Clips the drawing and touches of its children to its own rectangle (scroll viewports).
class RectMask2D : public Behaviour {};

}  // namespace platform
