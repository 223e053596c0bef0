#pragma once
// A triangle mesh in its object's local space: corners, optional per-corner colours and texture
// coordinates, and triangles as corner indices (three per triangle).

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/base/Color.h"

namespace platform {

struct Bounds {
    glm::vec3 min{0.0f}, max{0.0f};
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
};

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
