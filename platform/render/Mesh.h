#pragma once
// A triangle mesh in its object's local space: corners, optional per-corner colours and texture
// coordinates, and triangles as corner indices (three per triangle).

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/base/Color.h"
#include "platform/physics/Bounds.h"

namespace platform {

class Mesh {
  public:
    std::vector<glm::vec3> vertices;
    std::vector<Color> colors;  ///< one per vertex, or empty (white)
    std::vector<glm::vec2> uv;  ///< one per vertex, or empty
    std::vector<glm::vec3> normals;
    std::vector<int> triangles;
    std::string name;

    /// Recomputed by RecalculateBounds (call it after changing the vertices).
    Bounds bounds;

    void RecalculateBounds();
    void RecalculateNormals();
    void Clear();
};
using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace platform
