// The ranking's save as it runs right after the frame that entered a
// score: lock, look at the file, write a whole new one, sync it and its
// folder.  Once with the file as this session left it, once with another
// session's save in between, which makes it read and merge.  Timed in a
// fresh folder under TMPDIR (default /tmp), so the figure is that file
// system's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "SyokikaUnit.h"
#include "sprsystem.h"
#include "template_ranking.h"

namespace {

namespace fs = std::filesystem;

// Runs `body` in a fresh folder holding the default ranking.
template <class Body>
void InFreshFolder(Body body) {
    const fs::path back = fs::current_path();
    std::string folder = (fs::temp_directory_path() / "vantorel-save-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) std::abort();
    fs::current_path(folder);
    int32_t saved[90];
    std::copy(std::begin(RankingTable), std::end(RankingTable), saved);
    LoadRankingAtStartUp();
    body();
    std::copy(std::begin(saved), std::end(saved), RankingTable);
    fs::current_path(back);
    fs::remove_all(folder);
}

void Save(benchmark::State& state, bool anotherSessionSaved) {
    InFreshFolder([&] {
        char text[90 * 13];
        for (auto _ : state) {
            if (anotherSessionSaved) {
                state.PauseTiming();
                const size_t n = FormatRankingText(RankingTable, text, sizeof text);
                std::ofstream("ranking.txt", std::ios::binary).write(text, static_cast<std::streamsize>(n));
                state.ResumeTiming();
            }
            Weapon = 1;
            Rank = 5;
            if (InsertRanking(0, 20000) != 0) NoteRankingEntry(0, 20000, 1, 5);
            if (!SaveRankingFile()) state.SkipWithError("the save failed");
        }
    });
}

void BM_RankInSave(benchmark::State& state) { Save(state, false); }
void BM_RankInSaveMerging(benchmark::State& state) { Save(state, true); }
BENCHMARK(BM_RankInSave)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RankInSaveMerging)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
