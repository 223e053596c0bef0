/*
 * Chooses between two meshes by the engine's quality level. Awake keeps the original mesh, Start
 * makes the first choice, and the subscription held from OnEnable to OnDisable leads later quality
 * changes to the same CheckQualityLevel.
 */
#include "game/quality/MeshSwitcher.h"

#include "game/quality/QualityManager.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/QualitySettings.h"
#include "platform/scene/GameObject.h"

namespace game {
namespace {

/// The configuration in force: the quality manager's, or the defaults (no switching) without
/// one.
QualityManagerConfig CurrentConfig() {
    if (QualityManager* manager = QualityManager::Instance())
        return manager->QualityManagerConfig();
    return {};
}

}  // namespace

void MeshSwitcher::Awake() {
    meshFilter = GetComponent<platform::MeshFilter>();
    // Taken before any swap, so the original mesh can be put back when the quality rises.
    if (meshFilter)
        baseMesh = meshFilter->mesh;
}

void MeshSwitcher::Start() {
    CheckQualityLevel();
}

void MeshSwitcher::OnEnable() {
    if (QualityManager* manager = QualityManager::Instance())
        _subscription = manager->OnQualityChanged.Add([this] { QualityLevelChanged(); }, this);
}

void MeshSwitcher::OnDisable() {
    if (QualityManager* manager = QualityManager::Instance())
        manager->OnQualityChanged.RemoveOwner(this);
    _subscription = 0;
}

void MeshSwitcher::QualityLevelChanged() {
    if (CurrentConfig().switchDuringPlay)
        CheckQualityLevel();
}

void MeshSwitcher::CheckQualityLevel() {
    const QualityManagerConfig config = CurrentConfig();
    if (!config.switchMeshes || !meshFilter)
        return;
    // With qualityLevelToSimplify at 1, levels 0 and 1 take the simplified mesh and level 2 the
    // base one; without a simplified mesh the base one is used at every level.
    const bool simplify =
        platform::QualitySettings::GetQualityLevel() <= config.qualityLevelToSimplify &&
        simplifiedMesh;
    const platform::MeshPtr& wanted = simplify ? simplifiedMesh : baseMesh;
    if (meshFilter->mesh != wanted)
        meshFilter->mesh = wanted;
}

}  // namespace game
