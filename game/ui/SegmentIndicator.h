#pragma once
// The boxes under the progress bar, one per pool of the level, ticked as the pools are passed:
// hidden for one pool, two boxes at x = -37.5 and 37.5 for two, three as laid out for three.

#include <array>

#include "platform/scene/Component.h"

namespace platform {
class RectTransform;
}

namespace game {

class SegmentIndicator final : public platform::Behaviour {
  public:
    std::array<platform::Ref<platform::RectTransform>, 3> checks;
    std::array<platform::Ref<platform::RectTransform>, 3> checksPassed;

    /// Lays the boxes out for GameData::segments and ticks the first segmentsPassed.
    void UpdateSegments();
};

}  // namespace game
