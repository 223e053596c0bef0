#pragma once
// Settings shared by an element and everything under it: alpha multiplies down the tree,
// `interactable` false stops the controls below from reacting, `blocksRaycasts` false lets
// touches pass through to what lies beneath. ignoreParentGroups starts afresh from this group.

#include "platform/scene/Component.h"

namespace platform {

class CanvasGroup : public Behaviour {
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

/// Clips the drawing and touches of its children to its own rectangle (scroll viewports).
class RectMask2D : public Behaviour {};

}  // namespace platform
