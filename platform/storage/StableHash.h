#pragma once
// A string hash that never changes: FNV-1a, 32 bits, over the UTF-8 bytes of the text. Unlike
// std::hash it gives the same value on every platform, compiler, build and run, so it may be
// saved (the check values beside saved progress) and compared in a later run.

#include <cstdint>
#include <string_view>

namespace platform {

/// FNV-1a 32 of the bytes of `text` (offset basis 2166136261, prime 16777619).
/// StableHash32("") == 2166136261, StableHash32("a") == 0xE40C292C.
constexpr std::uint32_t StableHash32(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (char c : text) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

/// The same 32 bits as StableHash32, read as a signed integer (for stores that keep ints).
constexpr std::int32_t StableHash32Signed(std::string_view text) {
    return static_cast<std::int32_t>(StableHash32(text));
}

}  // namespace platform
