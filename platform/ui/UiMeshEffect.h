#pragma once
// A change to the shape of an interface picture: put beside an Image on the same object, it is
// handed the picture's triangles (consecutive triples, in the element's local units, texture
// coordinates filled in) and may replace or move them before they are drawn. While an enabled
// effect is on the object the image is drawn as those triangles instead of as a rectangle.
// Effects run in the order they were added.

#include <vector>

#include "platform/render/Draw.h"
#include "platform/scene/Component.h"

namespace platform {

class GameObject;

class UiMeshEffect : public Behaviour {
  public:
    /// Changes `triangles` in place; `rect` is the rectangle the picture fills (local units).
    virtual void ModifyMesh(std::vector<Vertex2D>& triangles, Rect rect) const = 0;

    /// The effects of `object` that are switched on, in order (none on an inactive object).
    static std::vector<const UiMeshEffect*> ActiveOn(const GameObject& object);
};

}  // namespace platform
