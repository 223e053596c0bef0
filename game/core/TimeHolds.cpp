/*
 * Keeps one bit per hold and works out the time scale afresh from the whole set after each change,
 * so no earlier scale has to be remembered.
 */
#include "game/core/TimeHolds.h"

#include "platform/time/Time.h"

namespace game {

void TimeHolds::Take(TimeHold hold) {
    taken_.set(static_cast<std::size_t>(hold));
    Apply();
}

void TimeHolds::Release(TimeHold hold) {
    taken_.reset(static_cast<std::size_t>(hold));
    Apply();
}

bool TimeHolds::IsTaken(TimeHold hold) {
    return taken_.test(static_cast<std::size_t>(hold));
}

void TimeHolds::ResetForTests() {
    taken_.reset();
    Apply();
}

void TimeHolds::Apply() {
    platform::Time::SetTimeScale(taken_.any() ? 0.0f : 1.0f);
}

}  // namespace game
