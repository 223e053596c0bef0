// Triangulating pool outlines: a star-shaped outline with deep notches (every other corner
// pulled in towards the centre), as a heavily cut pool looks.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/base/Random.h"
#include "platform/geometry/Triangulator.h"

namespace {

std::vector<glm::vec2> NotchedStar(int corners) {
    platform::RandomState rng(1911u);
    std::vector<glm::vec2> out;
    for (int i = 0; i < corners; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(corners);
        float r = (i % 2 ? 4.0f : 12.0f) + 6.0f * rng.NextFloat01();
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

void BM_Triangulate(benchmark::State& state) {
    const auto outline = NotchedStar(static_cast<int>(state.range(0)));
    std::vector<int> tris;
    for (auto _ : state) {
        platform::Triangulator::Triangulate(outline, tris);
        benchmark::DoNotOptimize(tris.data());
    }
    state.counters["triangles"] = static_cast<double>(tris.size() / 3);
}
BENCHMARK(BM_Triangulate)->Arg(9)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
