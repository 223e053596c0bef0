/*
 * Builds, lays out and removes the chests of a visit, and tells whether a closed one remains.
 * FillGrid keeps the chests already in the list, adds or destroys some to match the request and
 * sets each one up again, so a visit can follow another without Clean. Both end by syncing the
 * counter.
 */
#include "game/meta/ChestArea.h"

#include <algorithm>

#include "game/meta/Chest.h"
#include "game/meta/DiamondCounter.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace game {

void ChestArea::FillGrid(int count, ChestRoomView* view) {
    // Empty references go first: the counts below and the unchecked chests[i] in the layout rely
    // on it.
    std::erase_if(chests, [](const platform::Ref<Chest>& c) { return !c; });
    while (static_cast<int>(chests.size()) < count) {
        platform::GameObject* go = platform::Instantiate(chest_prefab, transform());
        Chest* chest = go ? go->GetComponent<Chest>() : nullptr;
        // Without a chest the list would not grow and the loop would not end, so the grid makes do
        // with what it has.
        if (!chest)
            break;
        chests.emplace_back(chest);
    }
    // The floor of 0 keeps a negative count from popping an empty list.
    while (static_cast<int>(chests.size()) > std::max(count, 0)) {
        platform::Destroy(chests.back()->gameObject());
        chests.pop_back();
    }
    // Rounded up: 7 chests give (7 + 2) / 3 = 3 rows.
    const int rows = (static_cast<int>(chests.size()) + COLUMNS - 1) / COLUMNS;
    for (std::size_t i = 0; i < chests.size(); ++i) {
        const int row = static_cast<int>(i) / COLUMNS;
        const int column = static_cast<int>(i) % COLUMNS;
        // A short last row is centred on its own: with 7 chests, row 2 holds 7 - 6 = 1, so its
        // chest sits at x = 0.
        const int inRow = std::min(COLUMNS, static_cast<int>(chests.size()) - row * COLUMNS);
        Chest* chest = chests[i].get();
        if (auto* rt = dynamic_cast<platform::RectTransform*>(chest->transform()))
            rt->SetAnchoredPosition(
                {(static_cast<float>(column) - static_cast<float>(inRow - 1) / 2.0f) * cellWidth,
                 (static_cast<float>(rows - 1) / 2.0f - static_cast<float>(row)) * cellHeight});
        chest->SetUp(this, view, APPEAR_STEP_SECONDS * static_cast<float>(i));
    }
    if (DiamondCounter* c = counter.get())
        c->Sync();
}

// An empty grid gives false, which the view takes as the end of the visit.
bool ChestArea::IsChestAvailable() const {
    return std::any_of(chests.begin(), chests.end(),
                       [](const platform::Ref<Chest>& c) { return c && !c->IsOpen(); });
}

void ChestArea::Clean() {
    for (const platform::Ref<Chest>& chest : chests)
        if (chest)
            platform::Destroy(chest->gameObject());
    chests.clear();
    if (platform::RectTransform* layer = flyLayer.get())
        for (int i = 0; i < layer->childCount(); ++i)
            platform::Destroy(layer->GetChild(i)->gameObject());
    // Diamonds removed in flight no longer count themselves up, so the label jumps to the saved
    // total.
    if (DiamondCounter* c = counter.get())
        c->Sync();
}

}  // namespace game
