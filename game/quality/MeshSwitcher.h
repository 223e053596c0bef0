#pragma once
// Swaps a model's mesh for a simplified one at low quality levels: at or below
// qualityLevelToSimplify, when the quality configuration switches meshes at all. It chooses
// once before its first frame and, when the configuration asks for it (switchDuringPlay),
// again at every quality change while it is enabled.

#include "platform/base/Event.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace platform {
class MeshFilter;
}  // namespace platform

namespace game {

class MeshSwitcher final : public platform::Behaviour {
  public:
    /// The mesh the holder carried when the switcher was created.
    platform::MeshPtr baseMesh;
    /// The mesh holder of the same object.
    platform::Ref<platform::MeshFilter> meshFilter;
    /// The reduced model (may be empty: the base mesh is always used).
    platform::MeshPtr simplifiedMesh;

    /// Puts the mesh of the current quality level on the holder.
    void CheckQualityLevel();
    /// A quality change: chooses again when switchDuringPlay is set.
    void QualityLevelChanged();

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    platform::Event<>::Handle _subscription = 0;
};

}  // namespace game
