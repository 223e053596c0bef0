#pragma once
// The short number text of scores and diamond counts: 9999, 10.00k, 1.50m, 2.00b.

#include <array>
#include <cstdint>
#include <string>

namespace game {

class StringExtension final {
  public:
    StringExtension() = delete;

    /// Suffix per power of 1000: index i stands for a factor of 1000^i.
    static const std::array<const char*, 19> formatting;

    /// Below 10000 (negative values included) the plain whole number; otherwise the value
    /// divided by 1000 until it is below 1000, with two decimals and the suffix of the number of
    /// divisions. The division stops before rounding, so 999999 gives "1000.00k". The decimal
    /// mark is always '.'.
    static std::string ToCurrency(std::int32_t value);
    static std::string ToCurrency(std::int64_t value);
};

}  // namespace game
