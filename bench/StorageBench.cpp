// What one Save() costs: the game saves after every change of progress, so this is paid on
// wins, purchases and settings toggles (never per frame).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/base/Log.h"
#include "platform/storage/SettingsStore.h"

namespace {

void BM_SaveTwentyChangedKeys(benchmark::State& state) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("drainfall-storage-bench-" + std::to_string(getpid()) + ".db");
    platform::SettingsStore store;
    if (!store.Open(file).IsPersistent()) {
        state.SkipWithError("cannot create the store file");
        return;
    }
    std::int32_t value = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int k = 0; k < 20; ++k)
            store.SetInt("key" + std::to_string(k), ++value);
        state.ResumeTiming();
        if (!store.Save())
            state.SkipWithError("save failed");
    }
    store.Close();
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(file.string() + suffix, ec);
    }
}
BENCHMARK(BM_SaveTwentyChangedKeys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
