#pragma once
// Holds the mesh its object's MeshRenderer draws. Meshes are shared: two filters may hold one.

#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace platform {

class MeshFilter final : public Component {
  public:
    MeshPtr mesh;
};

}  // namespace platform
