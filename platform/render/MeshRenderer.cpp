/*
 * Transforms, colours and projects a mesh on the CPU, then submits it as one list of 2D triangles.
 * The mesh comes from the MeshFilter on the same object and the look from sharedMaterial, which
 * may be null: the result is then untextured and tinted white.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/render/MeshFilter.h"
#include "platform/render/WorldPass.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace platform {

// The first call replaces sharedMaterial with a private copy, so edits do not reach other holders
// of the original. The copy still points to the same shader.
Material& MeshRenderer::material() {
    if (!ownsMaterial_) {
        sharedMaterial = sharedMaterial ? std::make_shared<Material>(*sharedMaterial)
                                        : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return *sharedMaterial;
}

glm::vec3 MeshRenderer::SortPosition() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->mesh)
        return transform()->position();
    // Relies on the mesh's stored bounds, so RecalculateBounds must have run after vertex changes.
    return transform()->TransformPoint(filter->mesh->bounds.center);
}

void MeshRenderer::Draw(render_detail::WorldPass& pass) {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->mesh || filter->mesh->triangles.empty())
        return;
    const Mesh& mesh = *filter->mesh;
    const Material* mat = sharedMaterial.get();
    const Color tint = mat ? mat->Tint() : Color::White();
    // A fully transparent tint can be skipped only without a vertex function, which may return a
    // visible colour anyway.
    if (tint.a <= 0.0f && !(mat && mat->shader && mat->shader->vertex))
        return;
    const Texture* texture = mat ? mat->mainTexture.get() : nullptr;
    const glm::mat4 toWorld = transform()->localToWorldMatrix();
    const bool perVertex = mat && mat->shader && mat->shader->vertex;
    // An array whose length does not match the vertices is ignored as a whole.
    const bool hasColors = mesh.colors.size() == mesh.vertices.size();
    const bool hasUv = mesh.uv.size() == mesh.vertices.size();

    const std::size_t n = mesh.vertices.size();
    // Both buffers stay parallel to mesh.vertices, so the mesh's own indices apply to them
    // unchanged.
    cameraSpace_.resize(n);
    screen_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 world = glm::vec3(toWorld * glm::vec4(mesh.vertices[i], 1.0f));
        cameraSpace_[i] = pass.ToCamera(world);
        const glm::vec3 s = pass.CameraToScreen(cameraSpace_[i]);
        Color c = (hasColors ? mesh.colors[i] : Color::White()) * tint;
        const glm::vec2 uv = hasUv ? mesh.uv[i] : glm::vec2(0.0f);
        if (perVertex)
            c = mat->shader->vertex(*mat, c, uv, world);
        screen_[i] = {{s.x, s.y}, c, uv};
    }
    indices_.clear();
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const int a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
        // Negatives need their own test: (-1, 2, 3) has a maximum of 3 and would pass the upper
        // check.
        if (a < 0 || b < 0 || c < 0 || static_cast<std::size_t>(std::max({a, b, c})) >= n)
            continue;
        // Triangles reaching behind the near plane are left out rather than clipped: the
        // game's cameras look down on the pool from well above it.
        if (!pass.Visible(cameraSpace_[a].z) || !pass.Visible(cameraSpace_[b].z) ||
            !pass.Visible(cameraSpace_[c].z))
            continue;
        indices_.insert(indices_.end(), {a, b, c});
    }
    pass.batch().Triangles(texture, screen_, indices_);
}

}  // namespace platform
