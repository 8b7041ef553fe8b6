// The headless runner's speed over a whole scripted game: vantorel-sim run
// as a process on a long script (stage 3, fire held while sweeping, until
// the game is over and the program is left), with and without its trace.
#include <sys/wait.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_game.h"

namespace fs = std::filesystem;

namespace {

// Sweeps of fire held until the ship is lost (about 4100 frames of this
// game), then a fresh press of fire (back to the title after "GAME OVER")
// and Esc; the Esc pair also ends a game that is still running.
std::string WholeGameScript(int sweeps) {
    std::string s = "# stage 3, GAMESTART, first weapon\n1 -\n1 Right\n1 -\n1 Right\n1 -\n1 Z\n1 -\n1 Z\n";
    for (int i = 0; i < sweeps; ++i) s += (i & 1) ? "60 Z+Right\n" : "60 Z+Left\n";
    s += "1 -\n1 Z\n1 -\n1 Esc\n1 -\n1 Esc\n";
    return s;
}

std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct Setup {
    std::string dir, script, trace;
};

const Setup& Prepare() {
    static Setup s;
    if (!s.dir.empty()) return s;
    s.dir = bench::MakeScratchDir("sim");
    const fs::path data = VANTOREL_DATA_DIR;
    for (const char* name : {"cg.qda", "wave", "music.mid"})
        if (fs::exists(data / name)) fs::create_symlink(data / name, fs::path(s.dir) / name);
    s.script = s.dir + "/game.txt";
    s.trace = s.dir + "/trace.jsonl";
    std::ofstream(s.script) << WholeGameScript(75);
    return s;
}

// Runs the sim; returns the wall time in nanoseconds, or -1 on failure.
int64_t RunSim(const Setup& s, bool trace) {
    std::string cmd = Quote(std::string(VANTOREL_BIN_DIR) + "/vantorel-sim") + " --data " +
                      Quote(s.dir) + " --input " + Quote(s.script);
    if (trace) cmd += " --trace " + Quote(s.trace);
    const auto t0 = std::chrono::steady_clock::now();
    const int rc = std::system(cmd.c_str());
    const auto t1 = std::chrono::steady_clock::now();
    if (!WIFEXITED(rc) || WEXITSTATUS(rc) != 0) return -1;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count();
}

struct TraceSummary {
    int64_t frames = 0;
    bool gameOver = false;  // some frame of play had the ship lost
};

TraceSummary ReadTrace(const std::string& path) {
    std::ifstream f(path);
    TraceSummary t;
    int64_t lines = 0;
    for (std::string line; std::getline(f, line);) {
        ++lines;
        if (line.find("\"GameState\":10,") != std::string::npos &&
            line.find("\"PlayerAlive\":0,") != std::string::npos)
            t.gameOver = true;
    }
    t.frames = lines - 1;  // line 1 is the state after start-up
    return t;
}

void BM_SimWholeGame(benchmark::State& state) {
    const Setup& s = Prepare();
    const bool trace = state.range(0) != 0;
    if (RunSim(s, true) < 0) {
        state.SkipWithError("vantorel-sim failed");
        return;
    }
    const TraceSummary summary = ReadTrace(s.trace);
    const int64_t frames = summary.frames;
    state.counters["game_over"] = summary.gameOver ? 1 : 0;
    state.counters["trace_MB"] = static_cast<double>(fs::file_size(s.trace)) / 1e6;
    fs::remove(s.trace);
    int64_t ns = 0, runs = 0;
    for (auto _ : state) {
        const int64_t t = RunSim(s, trace);
        if (t < 0) {
            state.SkipWithError("vantorel-sim failed");
            break;
        }
        state.SetIterationTime(static_cast<double>(t) * 1e-9);
        ns += t;
        ++runs;
    }
    fs::remove(s.trace);
    state.counters["frames"] = static_cast<double>(frames);
    if (ns > 0)
        state.counters["fps"] = static_cast<double>(frames * runs) / (static_cast<double>(ns) * 1e-9);
}
BENCHMARK(BM_SimWholeGame)->Arg(1)->Arg(0)->ArgName("trace")->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
