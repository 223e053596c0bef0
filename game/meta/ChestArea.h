#pragma once
// The chest room's grid of chests. Part of the chest room's reward module.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Resources.h"

namespace platform {
class RectTransform;
}

namespace game {

class Chest;
class ChestRoomView;
class DiamondCounter;
class KeyArea;

class ChestArea final : public platform::Behaviour {
  public:
    /// Seconds between the pop-ins of two chests in a row of the grid.
    static constexpr float APPEAR_STEP_SECONDS = 0.1f;
    /// Chests in a row of the grid.
    static constexpr int COLUMNS = 3;

    platform::Template chest_prefab;
    /// The row of keys: a chest opens only while one is lit.
    platform::Ref<KeyArea> keyArea;
    /// Where an opened chest sends its diamonds.
    platform::Ref<DiamondCounter> counter;
    /// The layer over the room in which the diamonds fly.
    platform::Ref<platform::RectTransform> flyLayer;
    /// Centre-to-centre distance of two chests, reference units.
    float cellWidth = 300.0f;
    float cellHeight = 260.0f;
    /// The chests of the visit, in grid order.
    std::vector<platform::Ref<Chest>> chests;

    /// Lays out `count` closed chests opened through `view` (making more when the grid has
    /// fewer), each popping in APPEAR_STEP_SECONDS after the one before.
    void FillGrid(int count, ChestRoomView* view);
    /// At least one chest of the grid is still closed.
    bool IsChestAvailable() const;
    /// Removes the chests of the visit and the diamonds still in flight.
    void Clean();
};

}  // namespace game
