/*
 * Adds up the triangle areas of a mesh: GetArea passes the filter's indices and vertices to
 * GetTriSizes and sums what comes back.
 */
#include "game/level/MeshExtensions.h"

#include <glm/geometric.hpp>

#include "platform/render/MeshFilter.h"

namespace game {

std::vector<float> MeshExtensions::GetTriSizes(std::span<const int> tris,
                                               std::span<const glm::vec3> verts) {
    const std::size_t count = tris.size() / 3;
    std::vector<float> sizes(count, 0.0f);
    const auto valid = [&](int index) {
        return index >= 0 && static_cast<std::size_t>(index) < verts.size();
    };
    for (std::size_t k = 0; k < count; ++k) {
        const int ia = tris[3 * k], ib = tris[3 * k + 1], ic = tris[3 * k + 2];
        // The skipped triangle keeps its initial 0, so sizes[k] still belongs to triangle k.
        if (!valid(ia) || !valid(ib) || !valid(ic))
            continue;
        const glm::vec3 a = verts[static_cast<std::size_t>(ia)];
        const glm::vec3 b = verts[static_cast<std::size_t>(ib)];
        const glm::vec3 c = verts[static_cast<std::size_t>(ic)];
        // The length drops the sign, so winding does not matter: legs of 3 and 4 at a right angle
        // give 0.5 * 12 = 6.
        sizes[k] = 0.5f * glm::length(glm::cross(b - a, c - a));
    }
    return sizes;
}

float MeshExtensions::GetArea(const platform::MeshFilter* meshFilter) {
    if (!meshFilter || !meshFilter->mesh)
        return 0.0f;
    const platform::Mesh& mesh = *meshFilter->mesh;
    float sum = 0.0f;
    for (float size : GetTriSizes(mesh.triangles, mesh.vertices))
        sum += size;
    return sum;
}

}  // namespace game
