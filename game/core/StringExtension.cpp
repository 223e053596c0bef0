/*
 * Turns a count into short text by repeated division by 1000, the number of divisions choosing the
 * suffix: 1500000 becomes 1500, then 1.5, giving "1.50m".
 */
#include "game/core/StringExtension.h"

#include <fmt/format.h>

namespace game {

const std::array<const char*, 19> StringExtension::formatting = {
    "", "k", "m", "b", "t", "q", "Q", "u", "U", "p", "P", "s", "S", "r", "R", "c", "C", "x", "X"};

std::string StringExtension::ToCurrency(std::int32_t value) {
    return ToCurrency(static_cast<std::int64_t>(value));
}

std::string StringExtension::ToCurrency(std::int64_t value) {
    if (value < 10000)
        return fmt::format("{}", value);
    double x = static_cast<double>(value);
    std::size_t i = 0;
    while (x >= 1000.0) {
        x /= 1000.0;
        ++i;
        if (i == formatting.size())
            return fmt::format("{:.2e}", static_cast<double>(value));
    }
    // The largest 64-bit value, about 9.22e18, takes six divisions and reads "9.22Q".
    return fmt::format("{:.2f}{}", x, formatting[i]);
}

}  // namespace game
