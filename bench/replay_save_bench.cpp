// The replay's save at a game over, as the frame that ended the game runs
// it: the text made from the recorder's buffers and written whole (a new
// file synced and renamed over the last save).  Two recordings: an hour of
// play (180,000 polls, the input changing every 5 to 30 of them, about the
// 9,000 lines of a played hour) and the longest input the recorder holds
// (a change at every poll up to its 1,048,576 changes).  Timed in a fresh
// folder under TMPDIR (default /tmp), so the figure is that file system's.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "replay/Recorder.h"
#include "replay/ReplayStore.h"
#include "bench_game.h"
#include "template_shared.h"

namespace {

namespace fs = std::filesystem;

// Feeds the recorder `polls` polls whose keys change after runs of
// minRun..maxRun polls, a frame passing after each.
void Record(replay::Recorder& recorder, int64_t polls, int minRun, int maxRun) {
    static const std::vector<vplat::Key> choices[] = {
        {vplat::KeyZ}, {vplat::KeyZ, vplat::KeyLeft}, {vplat::KeyZ, vplat::KeyRight},
        {vplat::KeyLeft}, {vplat::KeyRight}, {}};
    std::mt19937 random(1);
    vplat::Script script;
    size_t last = 0;
    for (int64_t n = 0; n < polls;) {
        vplat::ScriptPoll run;
        run.count = std::uniform_int_distribution<int>(minRun, maxRun)(random);
        // Never the same keys twice running, so that every run is a line.
        last = (last + 1 + random() % 5) % 6;
        run.keys = choices[last];
        script.runs.push_back(run);
        n += run.count;
        script.totalPolls = n;
    }
    bench::StartGame();
    vplat::InstallHeadlessBackend(script);
    vplat::Backend recorded = vplat::CurrentBackend();
    recorder.Attach(recorded, "2026-12-18 19:40:12 UTC");
    const int32_t frameCount = FrameCount;
    bool down[vplat::KeyCount];
    for (int64_t p = 0; p < script.totalPolls && recorder.Polls() < replay::MaxRuns - 1; ++p) {
        recorded.input->BeginPoll();
        recorded.input->ReadKeyboard(down);
        if (p > 0) {
            FrameCount = frameCount + static_cast<int32_t>(p);
            recorder.AfterFrame();
        }
    }
    FrameCount = frameCount;
}

void Save(benchmark::State& state, int64_t polls, int minRun, int maxRun) {
    replay::Recorder recorder;
    Record(recorder, polls, minRun, maxRun);
    std::string folder = (fs::temp_directory_path() / "vantorel-replay-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) std::abort();
    replay::ReplaySaver saver(folder, "2026-12-18_19-40-12");
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = recorder.Text();
        bytes = text.size();
        if (!saver.Save(text)) state.SkipWithError("the save failed");
    }
    state.counters["kB"] = static_cast<double>(bytes) / 1000.0;
    fs::remove_all(folder);
}

void BM_ReplaySaveAnHour(benchmark::State& state) { Save(state, 180000, 5, 30); }
void BM_ReplaySaveLongestInput(benchmark::State& state) { Save(state, replay::MaxRuns, 1, 1); }
BENCHMARK(BM_ReplaySaveAnHour)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ReplaySaveLongestInput)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
