/*
 * Derives a mesh's box and vertex normals from its corner and index arrays; neither follows later
 * edits by itself.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

namespace platform {

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    // Seeded from a real vertex, so the origin is not pulled into the box.
    glm::vec3 lo = vertices.front(), hi = vertices.front();
    for (const glm::vec3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0.0f));
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        // Left unnormalised: its length is twice the triangle's area, so larger triangles weigh
        // more in the sum.
        const glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals)
        n = glm::length(n) > 1e-12f ? glm::normalize(n) : glm::vec3(0, 0, -1);
}

void Mesh::Clear() {
    vertices.clear();
    colors.clear();
    uv.clear();
    normals.clear();
    triangles.clear();
    bounds = {};
}

}  // namespace platform
