/*
 * Matches the row of boxes and ticks to the pool counts in GameData. It keeps no state of its own,
 * so it has to be called again whenever those counts change.
 */
#include "game/ui/SegmentIndicator.h"

#include "game/core/GameData.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace game {
namespace {

constexpr float TWO_POOLS_X = 37.5f;

}  // namespace

void SegmentIndicator::UpdateSegments() {
    const int pools = GameData::segments;
    if (pools <= 1) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    if (pools == 2) {
        if (checks[0])
            checks[0]->SetAnchoredPosition({-TWO_POOLS_X, 0.0f});
        if (checks[1])
            checks[1]->SetAnchoredPosition({TWO_POOLS_X, 0.0f});
        if (checks[2])
            checks[2]->gameObject()->SetActive(false);
    }
    // Index i is ticked once more than i pools are passed: with segmentsPassed at 1, only the
    // first tick shows.
    for (std::size_t i = 0; i < checksPassed.size(); ++i)
        if (platform::RectTransform* tick = checksPassed[i].get())
            tick->gameObject()->SetActive(GameData::segmentsPassed > static_cast<int>(i));
}

}  // namespace game
