#pragma once
// Player names for the leaderboard's made-up rivals: fun, clean and varied ("BraveOtter",
// "Milova", "sunny_koala42", "Tobi77"), from our own word lists. The same seed always gives the
// same name.

#include <cstdint>
#include <string>

#include "platform/base/Random.h"

namespace platform {

class NameGenerator final {
  public:
    /// A name drawn from `rng` (advances it).
    static std::string Generate(RandomState& rng);
    /// The name for a seed: a fresh generator seeded with it.
    static std::string Generate(std::int32_t seed);
};

}  // namespace platform
