#pragma once
// A number in a range from a given general-purpose generator.

#include <random>

namespace game {

class RandomExtensions final {
  public:
    RandomExtensions() = delete;

    /// minValue + (maxValue - minValue) * d, d the generator's next double in [0, 1).
    template <class Generator>
    static double Next(Generator& random, double minValue, double maxValue) {
        const double d = std::generate_canonical<double, 53>(random);
        return minValue + (maxValue - minValue) * d;
    }

    /// The same with d converted to float first.
    template <class Generator>
    static float Next(Generator& random, float minValue, float maxValue) {
        const auto d = static_cast<float>(std::generate_canonical<double, 53>(random));
        return minValue + (maxValue - minValue) * d;
    }
};

}  // namespace game
