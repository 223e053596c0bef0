#pragma once
// In-place shuffles: Fisher-Yates run from the back. A list of zero or one element draws no
// random number.

#include <random>
#include <utility>
#include <vector>

#include "platform/base/Random.h"

namespace game {

/// Shuffles with the engine's shared generator, the one seeded per level.
class ListExtensions final {
  public:
    ListExtensions() = delete;

    template <class T>
    static void Shuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = platform::Random::Range(0, n);
            --n;
            std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }
};

/// Shuffles with a generator of its own, seeded once per process from std::random_device.
class MyExtensions final {
  public:
    MyExtensions() = delete;

    static inline std::mt19937 rng{std::random_device{}()};

    template <class T>
    static void Shuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = std::uniform_int_distribution<int>(0, n - 1)(rng);
            --n;
            std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }
};

}  // namespace game
