/*
 * Returns the version text the build defines; compilation stops without it.
 */
#include "game/core/Version.h"

#ifndef DRAINFALL_VERSION
#error "DRAINFALL_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace game {
const char* VersionText() {
    return DRAINFALL_VERSION;
}
}  // namespace game
