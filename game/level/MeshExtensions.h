#pragma once
// The true area of a triangle mesh, which other parts use to scale how many objects they place
// in an area (balls on the ground, grass on the drained part).

#include <span>
#include <vector>

#include <glm/vec3.hpp>

namespace platform {
class MeshFilter;
}

namespace game {

class MeshExtensions final {
  public:
    MeshExtensions() = delete;

    /// One area per whole triangle of `tris` (indices into `verts`, three per triangle):
    /// 0.5 * |(b - a) x (c - a)|. Empty for fewer than three indices; a trailing partial
    /// triangle is ignored, and a triangle with an index outside `verts` counts as 0.
    static std::vector<float> GetTriSizes(std::span<const int> tris,
                                          std::span<const glm::vec3> verts);
    /// The summed area of the mesh `meshFilter` holds, in its local units squared; 0 without a
    /// filter or a mesh.
    static float GetArea(const platform::MeshFilter* meshFilter);
};

}  // namespace game
