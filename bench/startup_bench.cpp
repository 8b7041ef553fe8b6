// Start-up: the main form's creation, which runs DDDD1Init (direction
// tables, archive and sheets, palette, sounds, sprite manager and atlas,
// play tables, ranking file, title set-up).  The shutdown between two
// start-ups is not timed.
#include <benchmark/benchmark.h>

#include "bench_game.h"

namespace {

void BM_StartUp(benchmark::State& state) {
    bench::StartGame();
    int64_t ns = 0, runs = 0;
    for (auto _ : state) {
        const int64_t t = bench::RestartGame();
        state.SetIterationTime(static_cast<double>(t) * 1e-9);
        ns += t;
        ++runs;
    }
    state.counters["startup_ms"] = static_cast<double>(ns) * 1e-6 / static_cast<double>(runs ? runs : 1);
}
BENCHMARK(BM_StartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
