#pragma once
// The game's font: found among the installed font packages at start-up (DejaVu Sans, then Noto
// Sans), or set with --font. Bold and regular faces come from the same family; a font set by
// path serves both.

#include <cstddef>
#include <string>

namespace platform {

class Fonts final {
  public:
    /// Uses this TTF file for all text from now on; false (and nothing changes) if it cannot be
    /// opened.
    static bool SetPath(const std::string& path);
    /// The file the bold (or regular) face is read from; empty when no font was found.
    static std::string Path(bool bold = true);
    /// Forgets the glyph caches (their atlases are rebuilt on the next draw).
    static void ClearCache();
    /// Bytes of pixels the glyph atlases hold now (kept within a budget of a few MiB).
    static std::size_t CachedPageBytes();
};

}  // namespace platform
