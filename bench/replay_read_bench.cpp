// Reading hostile replays, as --verify, --replay and --video read them
// before anything runs: one that claims ten billion polls in 737 bytes,
// which must be refused at once (it would run for days), and 66 MB of
// alternating lines, which must be refused within 200 MB of memory (it
// once took 3.1 GB).  peak_MB is the process's peak resident size after the
// reading, which includes the benchmark's own making of the text (128 MB
// while its string grows); the sim alone, as replay_test runs it, peaks at
// 75 MB.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "replay/ReplayFile.h"
#include "replay/ReplayRun.h"

namespace {

namespace fs = std::filesystem;

std::string Header() {
    replay::ReplayHeader h;
    h.gameVersion = replay::GameVersion();
    h.started = "2026-12-18 19:40:12 UTC";
    h.frames = 100;
    h.final = {100, 0};
    std::string text;
    replay::WriteHeader(h, text);
    return text;
}

void Refuse(benchmark::State& state, std::string text) {
    const char* tmp = std::getenv("TMPDIR");
    const fs::path file = fs::path(tmp && *tmp ? tmp : "/tmp") / "vantorel-bench-hostile.replay";
    std::ofstream(file, std::ios::binary) << text;
    text.clear();
    text.shrink_to_fit();
    for (auto _ : state) {
        replay::ReplayRun run;
        std::string why;
        if (replay::PrepareReplay(file.string(), 0, "", run, why) != replay::ReplayProblem::Unreadable)
            state.SkipWithError("the hostile replay was not refused");
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    fs::remove(file);
}

void BM_ReplayRefuseTenBillionPolls(benchmark::State& state) {
    std::string text = Header();
    for (int i = 0; i < 10; ++i) text += "1000000000 " + std::string(i % 2 ? "Z" : "-") + "\n";
    Refuse(state, std::move(text));
}
BENCHMARK(BM_ReplayRefuseTenBillionPolls)->Unit(benchmark::kMillisecond);

void BM_ReplayRefuse66MBOfAlternatingLines(benchmark::State& state) {
    std::string text = Header();
    while (text.size() < 66000000) text += "1 Z\n1 -\n";
    Refuse(state, std::move(text));
}
BENCHMARK(BM_ReplayRefuse66MBOfAlternatingLines)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
