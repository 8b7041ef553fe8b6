// The benchmarks' in-process game: its scratch folder, its (re)start through
// the sim's own start-up, and scripted keys.
#include "bench_game.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "InProcessGame.h"

namespace fs = std::filesystem;

namespace bench {

namespace {

// True while a game started here is up. StartGame returns early on it, and RestartGame clears it
// between stopping and starting again.
bool running = false;

void Fail(const std::string& why) {
    std::fprintf(stderr, "vantorel_bench: %s\n", why.c_str());
    std::exit(1);
}

}  // namespace

std::string MakeScratchDir(const std::string& tag) {
    // mkdtemp replaces the six X characters in place, so the template must be a writable string,
    // and the same buffer then holds the real path.
    std::string buf = (fs::temp_directory_path() / ("vantorel-bench-" + tag + "-XXXXXX")).string();
    if (!mkdtemp(buf.data())) Fail("cannot make a scratch folder under " + buf);
    return buf;
}

const std::string& StartGame() {
    static std::string dir;
    if (running) return dir;
    if (dir.empty()) {
        dir = MakeScratchDir("game");
        const fs::path data = VANTOREL_DATA_DIR;
        // Only cg.qda is required; the loop below links wave and music.mid just when they exist.
        if (!fs::exists(data / "cg.qda")) Fail("no cg.qda in " + data.string() + ": build the data first");
        for (const char* name : {"cg.qda", "wave", "music.mid"})
            if (fs::exists(data / name)) fs::create_symlink(data / name, fs::path(dir) / name);
        if (chdir(dir.c_str()) != 0) Fail("cannot enter " + dir);
    }
    sim::StartGame(vplat::Script{});
    running = true;
    return dir;
}

int64_t RestartGame() {
    // Makes sure there is a game to stop. On a first call this runs a whole start-up that is not
    // in the returned time.
    StartGame();
    sim::StopGame();
    running = false;
    const auto t0 = std::chrono::steady_clock::now();
    sim::StartGame(vplat::Script{});
    const auto t1 = std::chrono::steady_clock::now();
    running = true;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count();
}

void HoldKeys(std::initializer_list<vplat::Key> keys, int64_t polls) {
    vplat::Script s;
    vplat::ScriptPoll run;
    run.count = polls;
    run.keys.assign(keys.begin(), keys.end());
    s.runs.push_back(run);
    // The script has a single run, so its total is that run's count.
    s.totalPolls = polls;
    vplat::InstallHeadlessBackend(s);
}

}  // namespace bench
