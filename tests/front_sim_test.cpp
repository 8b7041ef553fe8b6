// Whole runs of vantorel-sim through the menus: the reference ranking-screen
// trace, EXIT, Esc on every screen, and the sound and music service.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game_fixture.h"

namespace {

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The integer after "key": in one trace line (the trace's top-level keys
// come before any nested object that could repeat them).
long Field(const std::string& line, const std::string& key) {
    const std::string tag = "\"" + key + "\":";
    const size_t at = line.find(tag);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no " << key << " in " << line.substr(0, 80);
        return -999;
    }
    return std::strtol(line.c_str() + at + tag.size(), nullptr, 10);
}

struct SimRun {
    std::string dir;
    std::vector<std::string> trace;
    int status = -1;
};

SimRun RunScript(const std::string& tag, const std::string& script) {
    SimRun run;
    run.dir = MakeDataDir(tag);
    std::ofstream(run.dir + "/script.txt") << script;
    run.status = RunSimProcess("--input script.txt --trace trace.jsonl", run.dir, "",
                               run.dir + "/stderr.txt");
    run.trace = ReadLines(run.dir + "/trace.jsonl");
    return run;
}

std::vector<long> States(const SimRun& run) {
    std::vector<long> states;
    for (const std::string& line : run.trace) states.push_back(Field(line, "GameState"));
    return states;
}

TEST(FrontSim, RankingScreenMatchesTheReferenceTrace) {
    const std::string golden = VANTOREL_GOLDEN_DIR;
    const std::string dir = MakeDataDir("ranking-golden");
    ASSERT_EQ(RunSimProcess("--input '" + golden + "/ranking-screen.txt' --trace trace.jsonl", dir,
                            "", dir + "/stderr.txt"),
              0);
    const std::string diff = dir + "/diff.txt";
    const std::string cmd = "python3 '" + golden + "/difftrace.py' '" + golden +
                            "/ranking-screen.jsonl' '" + dir + "/trace.jsonl' --ignore-credit >'" +
                            diff + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    std::stringstream report;
    report << std::ifstream(diff).rdbuf();
    EXPECT_EQ(rc, 0) << report.str();
}

TEST(FrontSim, ExitEndsTheRunAndWritesTheRanking) {
    const SimRun run = RunScript("exit", "1 -\n1 Up\n1 -\n1 Z\n20 -\n");
    ASSERT_EQ(run.status, 0);
    ASSERT_GE(run.trace.size(), 5u);
    EXPECT_LT(run.trace.size(), 20u) << "the run ends before the script does";
    EXPECT_EQ(Field(run.trace.back(), "GameState"), -1);
    std::ifstream ranking(run.dir + "/ranking.txt", std::ios::binary);
    std::stringstream buffer;
    buffer << ranking.rdbuf();
    const std::string text = buffer.str();
    EXPECT_EQ(text.substr(0, 13), "10000\r\n9000\r\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 90);
}

TEST(FrontSim, EscOnTheTitleEndsTheProgram) {
    const SimRun run = RunScript("esc-title", "2 -\n1 Esc\n20 -\n");
    ASSERT_EQ(run.status, 0);
    ASSERT_FALSE(run.trace.empty());
    EXPECT_LT(run.trace.size(), 10u);
    EXPECT_EQ(Field(run.trace.back(), "GameState"), 0);
}

// Esc from the ranking screen, the weapon select and play goes back to the
// title, which then stays.
TEST(FrontSim, EscReturnsToTheTitleFromEveryOtherScreen) {
    struct Case {
        const char* name;
        const char* toScreen;
        long state;
    };
    const Case cases[] = {
        {"ranking", "1 -\n1 Down\n1 -\n1 Z\n", 2},
        {"weapon-select", "1 -\n1 Z\n", 9},
        {"play", "1 -\n1 Z\n1 -\n1 Z\n", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SimRun run = RunScript(std::string("esc-") + c.name,
                                  std::string(c.toScreen) + "5 -\n1 Esc\n5 -\n");
        ASSERT_EQ(run.status, 0);
        const std::vector<long> states = States(run);
        ASSERT_FALSE(states.empty());
        const size_t escFrame = states.size() - 6;
        EXPECT_EQ(states[escFrame - 1], c.state);
        for (size_t i = escFrame; i < states.size(); ++i) EXPECT_EQ(states[i], 0) << "frame " << i;
    }
}

// The text of the array after "key":[ in one trace line, without brackets.
std::string ArrayField(const std::string& line, const std::string& key) {
    const std::string tag = "\"" + key + "\":[";
    const size_t at = line.find(tag);
    if (at == std::string::npos) return "<none>";
    const size_t from = at + tag.size();
    return line.substr(from, line.find(']', from) - from);
}

// A channel restarts at most every third frame and a request that comes
// sooner is lost; the ages start at 0, so the first frame's request is lost.
TEST(FrontSim, MenuSoundsStartAtMostOnceInThreeFramesAndLateRequestsAreLost) {
    // The cursor moves in frames 1, 3, 6, 8 and 12.
    const SimRun run = RunScript("sound-ages",
                                 "1 Down\n1 -\n1 Down\n1 -\n1 -\n1 Down\n1 -\n1 Down\n1 -\n1 -\n1 -\n"
                                 "1 Down\n3 -\n");
    ASSERT_EQ(run.status, 0);
    ASSERT_GE(run.trace.size(), 14u);
    std::vector<long> moves, starts;
    for (size_t f = 1; f < run.trace.size(); ++f) {
        if (Field(run.trace[f], "MenuCursorY") != Field(run.trace[f - 1], "MenuCursorY"))
            moves.push_back(static_cast<long>(f));
        if (ArrayField(run.trace[f], "sounds") == "0") starts.push_back(static_cast<long>(f));
    }
    EXPECT_EQ(moves, (std::vector<long>{1, 3, 6, 8, 12}));
    EXPECT_EQ(starts, (std::vector<long>{3, 6, 12}));
}

// The tune is asked for its state once a second, in the frames whose count
// (already increased) is a multiple of 50, and nowhere else.
TEST(FrontSim, MusicIsPolledEveryFiftiethFrame) {
    const SimRun run = RunScript("music-poll", "120 -\n");
    ASSERT_EQ(run.status, 0);
    ASSERT_GE(run.trace.size(), 110u);
    if (ArrayField(run.trace[0], "mci").find("open music.mid") == std::string::npos)
        GTEST_SKIP() << "no music.mid among the data";
    std::vector<long> polls;
    for (size_t f = 1; f < run.trace.size(); ++f) {
        const std::string mci = ArrayField(run.trace[f], "mci");
        if (mci.empty()) continue;
        EXPECT_EQ(mci.rfind("\"status FILE mode\"", 0), 0u) << mci;
        polls.push_back(Field(run.trace[f], "frame"));
    }
    EXPECT_EQ(polls, (std::vector<long>{50, 100}));
}

}  // namespace
