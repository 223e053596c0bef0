#pragma once
// The game's version, the one the build system's project carries (and so the package).

namespace game {
const char* VersionText();
}  // namespace game
