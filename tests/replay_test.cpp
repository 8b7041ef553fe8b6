// Replays: what the recorder writes for the input it is given, that every
// recording verifies and plays back to the frame, the refusals of a changed,
// foreign or damaged replay, --verify holding every claim of a forged
// header against the run, hostile files refused as they are read, --game's
// frames, the sim playing the replay's own tables and never the player's,
// a recording cut at each of its limits, the header's round trip, and the
// store's names, marks, order and pruning.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Application.h"
#include "replay/Recorder.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayStore.h"
#include "replay/InputScript.h"
#include "game_fixture.h"
#include "launch_state.h"
#include "scoped_env.h"

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The script lines of a replay (every line that is not a comment).
std::string ScriptPart(const std::string& text) {
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') out += line + "\n";
    return out;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class Replays : public ::testing::Test {
protected:
    void SetUp() override { dir = MakeDataDir("replays"); }
    int Sim(const std::string& args) { return RunSimProcess(args, dir, dir + "/out", dir + "/err"); }
    std::string Out() { return Slurp(dir + "/out"); }
    std::string Err() { return Slurp(dir + "/err"); }
    // Records `script` as the game records a session; returns the replay.
    std::string Record(const std::string& script, const std::string& name = "r.replay") {
        Write(dir + "/in.txt", script);
        EXPECT_EQ(Sim("--data . --input in.txt --record " + name), 0) << Err();
        return Slurp(dir + "/" + name);
    }
    std::string dir;
};

// Title, GAMESTART, the first weapon, play with fire held.
const char* const ToPlay = "30 -\n1 Z\n20 -\n1 Z\n";

TEST_F(Replays, TheRecordingIsTheInputTheGameSaw) {
    struct Case {
        const char* what;
        std::string script, recorded;
    };
    const Case cases[] = {
        {"keys run-length as written, the close after its poll",
         std::string(ToPlay) + "40 Z\n10 Z+Left\n10 Z+Left\nclose\n",
         "30 -\n1 Z\n20 -\n41 Z\n20 Left+Z\nclose\n"},
        {"a stick only by its side of the dead zone, buttons 0 to 3",
         std::string(ToPlay) + "20 Z+JX=20000\n5 JX=1000+J1\n3 JY=-2000+J3\n2 JX=-32768+JY=32767\n",
         // The script used up, the sim closes the window at the next poll.
         std::string(ToPlay) + "20 Z+JX=32767\n5 J1\n3 J3+JY=-32767\n2 JX=-32767+JY=32767\n1 -\nclose\n"},
        // The key-downs of Esc and F5 reach the recorder after the poll that
        // first sees the key, so each is taken at the next poll; the first
        // poll of the held Esc, without its key-down yet, counts it as up.
        {"Esc and F5 are taken at the poll after the window saw them",
         std::string(ToPlay) + "10 -\n1 F5\n10 -\n2 Esc\n20 -\n",
         std::string(ToPlay) + "11 -\n1 F5\n10 -\n1 Esc\n21 -\nclose\n"},
    };
    for (const Case& c : cases) {
        const std::string replay = Record(c.script);
        EXPECT_EQ(ScriptPart(replay), c.recorded) << c.what;
        EXPECT_EQ(Sim("--verify r.replay"), 0) << c.what << ": " << Err();
    }
}

TEST_F(Replays, AWholeGameVerifiesAndIsIndexed) {
    // Two games (the first to its game over), Esc out of the second, then
    // Esc on the title ends the session.
    std::string script = ToPlay;
    for (int i = 0; i < 40; ++i) script += "40 Z+Left\n40 Z+Right\n";
    script += "1 -\n1 Z\n30 -\n1 Z\n20 -\n1 Z\n100 Z\n1 Esc\n20 -\n1 Esc\n";
    const std::string replay = Record(script);
    replay::ReplayHeader h;
    std::string why;
    ASSERT_TRUE(replay::ReadHeader(replay, h, why)) << why;
    ASSERT_EQ(h.games.size(), 2u);
    EXPECT_TRUE(h.games[0].over);
    EXPECT_EQ(h.games[0].stage, 1);
    EXPECT_GT(h.games[1].first, h.games[0].last);
    EXPECT_EQ(h.hashes.size(), static_cast<size_t>(h.final.frame / replay::HashInterval + 1));
    ASSERT_EQ(Sim("--verify r.replay"), 0) << Err();
    EXPECT_NE(Out().find("verified, " + std::to_string(h.final.frame) + " frames, 2 games, scores " +
                         std::to_string(h.games[0].score) + " " + std::to_string(h.games[1].score)),
              std::string::npos)
        << Out();

    // --game 2: written from the frame that entered its weapon select to
    // the frame its game was over.
    ASSERT_EQ(Sim("--replay r.replay --game 2 --trace g2.jsonl"), 0) << Err();
    std::ifstream trace(dir + "/g2.jsonl");
    std::string first, line, last;
    std::getline(trace, first);
    while (std::getline(trace, line)) last = line;
    EXPECT_EQ(first.rfind("{\"frame\":" + std::to_string(h.games[1].first) + ",\"GameState\":9,", 0), 0u)
        << first.substr(0, 60);
    EXPECT_EQ(last.rfind("{\"frame\":" + std::to_string(h.games[1].last) + ",", 0), 0u)
        << last.substr(0, 60);
    EXPECT_NE(first.find("\"ranking\":"), std::string::npos) << "the first line written has the tables";
}

TEST_F(Replays, ChangedForeignAndDamagedReplaysAreRefused) {
    std::string script = ToPlay;
    script += "300 Z\n200 Z+Right\n";
    const std::string replay = Record(script);
    struct Case {
        const char* what;
        std::string text;
        int status;
        std::string said;
    };
    const Case cases[] = {
        // Polls 353 to 553 move the ship left instead: the hash of frame 500
        // is the first to differ.
        {"one input line changed", Replace(replay, "\n201 Right+Z\n", "\n201 Left+Z\n"), 1,
         "differs from the recording at frame 500; it agreed at frame 250"},
        {"the fire released a poll early", Replace(replay, "\n301 Z\n", "\n300 Z\n"), 1,
         "differs from the recording at frame 500; it agreed at frame 250"},
        {"a poll left out at the end", Replace(replay, "\n201 Right+Z\n", "\n200 Right+Z\n"), 1,
         "the run ended at frame 551, the recording at frame 552; it agreed at frame 500"},
        {"another version", Replace(replay, "# game-version 1", "# game-version 0.9"), 1,
         "recorded by vantorel 0.9"},
        {"another format", Replace(replay, "# vantorel replay 1", "# vantorel replay 2"), 2,
         "replay format 2; this program reads format 1"},
        {"not a replay", ScriptPart(replay), 2, "not a vantorel replay"},
        {"a damaged hash line", Replace(replay, "# hash 250 ", "# hash 250 xyz"), 2,
         "is damaged: # hash 250 xyz"},
    };
    for (const Case& c : cases) {
        Write(dir + "/c.replay", c.text);
        EXPECT_EQ(Sim("--verify c.replay"), c.status) << c.what << ": " << Err();
        EXPECT_NE(Err().find(c.said), std::string::npos) << c.what << ": " << Err();
    }
    Write(dir + "/c.replay", replay);
    EXPECT_EQ(Sim("--replay c.replay --game 2"), 2);
    EXPECT_NE(Err().find("holds 1 game, not a game 2"), std::string::npos) << Err();
    EXPECT_EQ(Sim("--verify c.replay --input in.txt"), 2);
}

// The header line that starts with `start` ("# game 2 ", "# frames "), or "".
std::string HeaderLine(const std::string& text, const std::string& start) {
    const size_t at = text.rfind("\n" + start);
    return at == std::string::npos ? "" : text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

// `field`'s value in game `game`'s line set to `value`.
std::string ForgeGame(const std::string& text, int game, const std::string& field, const std::string& value) {
    const std::string line = HeaderLine(text, "# game " + std::to_string(game) + " ");
    const size_t at = line.find(" " + field + " ") + field.size() + 2;
    std::string forged = line;
    forged.replace(at, line.find(' ', at) == std::string::npos ? std::string::npos : line.find(' ', at) - at, value);
    return Replace(text, line, forged);
}

std::string Plus(const std::string& text, int game, const std::string& field, int64_t by) {
    const std::string line = HeaderLine(text, "# game " + std::to_string(game) + " ");
    const size_t at = line.find(" " + field + " ") + field.size() + 2;
    return ForgeGame(text, game, field, std::to_string(std::stoll(line.substr(at)) + by));
}

// --verify takes no claim on the header's word: each forgery below is
// found and named, and the run's own facts are shown.
TEST_F(Replays, VerifyNamesTheFirstClaimTheRunDoesNotBearOut) {
    // Two short games, each left with Esc, then Esc on the title.
    const std::string game = std::string(ToPlay) + "150 Z+Left\n1 Esc\n";
    const std::string script = game + game + "20 -\n1 Esc\n";
    const std::string replay = Record(script);
    replay::ReplayHeader h;
    std::string why;
    ASSERT_TRUE(replay::ReadHeader(replay, h, why)) << why;
    ASSERT_EQ(h.games.size(), 2u);
    const std::string frames = std::to_string(h.frames);
    const std::string finalLine = HeaderLine(replay, "# final ");
    struct Case {
        const char* what;
        std::string text, said;
    };
    const Case cases[] = {
        {"the score", ForgeGame(replay, 1, "score", "99999"), "game 1 score: the replay says 99999, the run made "},
        {"the place", ForgeGame(replay, 1, "place", "1"), "game 1 place: the replay says 1, the run made 0"},
        {"the stage", ForgeGame(replay, 2, "stage", "3"), "game 2 stage: the replay says 3, the run made 1"},
        {"the weapon", ForgeGame(replay, 1, "weapon", "2"), "game 1 weapon: the replay says 2, the run made 0"},
        {"the first frame", Plus(replay, 2, "first", -1), "game 2 first: the replay says"},
        {"the last frame", Plus(replay, 1, "last", 1), "game 1 last: the replay says"},
        {"the end", ForgeGame(replay, 1, "over", "0"), "game 1 over: the replay says 0, the run made 1"},
        {"a game more",
         Replace(replay, "# hash 0 ", "# game 3 first 10 last 20 stage 1 weapon 0 score 1 place 0 over 1\n# hash 0 "),
         "games: the replay lists 3, the run played 2"},
        {"a game less", Replace(replay, HeaderLine(replay, "# game 2 ") + "\n", ""),
         "games: the replay lists 1, the run played 2"},
        {"a hash of a frame never reached", Replace(replay, "# hash 250 " + HeaderLine(replay, "# hash 250 ").substr(11),
                                                   "# hash 9223372036854775807 ffffffffffffffff"),
         "hash 9223372036854775807: the run never reaches that frame (it ended at frame " + frames + ")"},
        {"the final hash", Replace(replay, finalLine, "# final " + frames + " 0123456789abcdef"),
         "differs from the recording at frame " + frames + "; it agreed at frame "},
        {"the frames", Replace(replay, "# frames " + frames + "\n", "# frames " + std::to_string(h.frames + 1) + "\n"),
         "frames: the replay says " + std::to_string(h.frames + 1) + ", the run made " + frames},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.text, replay) << c.what << ": nothing forged";
        Write(dir + "/f.replay", c.text);
        EXPECT_EQ(Sim("--verify f.replay"), 1) << c.what << ": " << Err();
        EXPECT_NE(Err().find("f.replay: " + c.said), std::string::npos) << c.what << ": " << Err();
        EXPECT_NE(Out().find("not verified; the run made " + frames + " frames, 2 games"), std::string::npos)
            << c.what << ": " << Out();
    }
    Write(dir + "/f.replay", replay);
    EXPECT_EQ(Sim("--verify f.replay"), 0) << Err();
    EXPECT_NE(Out().find("  game 2: frames " + std::to_string(h.games[1].first) + " to "), std::string::npos) << Out();

    // A stored replay by the number vantorel --replays gives it; once it
    // verifies the listing vouches for it, and no longer once it is edited.
    const std::string stored = dir + "/home/vantorel/replays";
    std::filesystem::create_directories(stored);
    Write(stored + "/2026-12-18_19-40-12.replay",
          Replace(ForgeGame(replay, 1, "score", "99999"), HeaderLine(replay, "# started "),
                  "# started 2026-12-18 19:40:12 UTC"));
    Write(stored + "/2026-12-19_08-00-00.replay", Replace(replay, HeaderLine(replay, "# started "),
                                                          "# started 2026-12-19 08:00:00 UTC"));
    const ScopedEnv dataHome("XDG_DATA_HOME", dir + "/home");
    auto verified = [&] {
        std::vector<bool> marks;
        for (const replay::StoredReplay& r : replay::ListReplays(stored)) marks.push_back(r.verified);
        return marks;
    };
    EXPECT_EQ(verified(), (std::vector<bool>{false, false}));
    EXPECT_EQ(Sim("--verify 2"), 1) << "number 2 is the older, forged one: " << Err();
    EXPECT_NE(Err().find("2026-12-18_19-40-12.replay: game 1 score"), std::string::npos) << Err();
    EXPECT_EQ(Sim("--verify 1"), 0) << Err();
    EXPECT_EQ(Sim("--replay 1 --game 2"), 0) << Err();
    EXPECT_EQ(Sim("--verify 3"), 2);
    EXPECT_NE(Err().find("no replay number 3 in "), std::string::npos) << Err();
    EXPECT_EQ(verified(), (std::vector<bool>{true, false}));
    Write(stored + "/2026-12-19_08-00-00.replay", ForgeGame(replay, 2, "score", "5"));
    EXPECT_EQ(verified(), (std::vector<bool>{false, false})) << "edited after it verified";
}

// The most memory a sim run took, in kB, for the log: measured in a child
// of its own, so that no earlier run of this process counts.
long PeakKilobytesOf(const std::function<int()>& run, int& status) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        const int rc = run();
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);
        const long report[2] = {rc, usage.ru_maxrss};
        if (write(pipeEnds[1], report, sizeof report) != sizeof report) _exit(1);
        _exit(0);
    }
    close(pipeEnds[1]);
    long report[2] = {-1, -1};
    const bool got = read(pipeEnds[0], report, sizeof report) == sizeof report;
    close(pipeEnds[0]);
    waitpid(pid, nullptr, 0);
    status = got ? static_cast<int>(report[0]) : -1;
    return got ? report[1] : -1;
}

// A hostile replay is refused as it is read, in one line, before it can
// run for days, take gigabytes or make anything: no more polls, changes of
// the input, games or frames than a recording holds, plain numbers, the
// format line exactly, and what it says shown escaped.
TEST_F(Replays, HostileReplaysAreRefusedAsTheyAreRead) {
    const std::string replay = Record(std::string(ToPlay) + "100 Z\n");
    const std::string header = replay.substr(0, replay.find("\n30 -\n") + 1);
    std::string tenBillion = header;
    for (int i = 0; i < 10; ++i) tenBillion += "1000000000 " + std::string(i % 2 ? "Z" : "-") + "\n";
    std::string games;
    for (int i = 1; i <= 10001; ++i)
        games += "# game " + std::to_string(i) + " first 1 last 2 stage 1 weapon 0 score 0 place 0 over 1\n";
    const std::string manyGames = Replace(replay, HeaderLine(replay, "# game 1 ") + "\n", games);
    const std::string lastLine = HeaderLine(replay, "# final ");
    struct Case {
        const char* what;
        std::string text, said;
    };
    const Case cases[] = {
        {"ten billion polls", tenBillion, "more than 30000002 polls, more than a recording holds"},
        {"more games than a recording holds", manyGames, "(more games than a recording holds (10000))"},
        {"frames beyond the longest recording",
         Replace(replay, HeaderLine(replay, "# frames "), "# frames 999999999999999999"), "is damaged: # frames 9999"},
        {"a game's last frame of 4e18", ForgeGame(replay, 1, "last", "4000000000000000000"), "is damaged: # game 1 "},
        {"a number with a sign", ForgeGame(replay, 1, "score", "+5"), "is damaged: # game 1 "},
        {"format 1x", Replace(replay, "# vantorel replay 1\n", "# vantorel replay 1x\n"),
         "its first line \"# vantorel replay 1x\" names no format"},
        {"control codes in the start", Replace(replay, HeaderLine(replay, "# started "), "# started \x1b[2J\x1b[H"),
         "is damaged: # started \\x1b[2J\\x1b[H"},
        {"control codes in the version", Replace(replay, HeaderLine(replay, "# game-version "), "# game-version 1\x1b[2J"),
         "is damaged: # game-version 1\\x1b[2J"},
        {"a final line without its hash", Replace(replay, lastLine, lastLine.substr(0, lastLine.rfind(' '))),
         "is damaged: # final "},
    };
    {
        const ScopedEnv temporary("TMPDIR", dir + "/tmp");
        std::filesystem::create_directory(dir + "/tmp");
        for (const Case& c : cases) {
            Write(dir + "/h.replay", c.text);
            for (const char* run : {"--verify h.replay", "--replay h.replay --game 1 --video h.mp4"}) {
                EXPECT_EQ(Sim(run), 2) << c.what << ": " << run << ": " << Err();
                const std::string err = Err();
                EXPECT_NE(err.find(c.said), std::string::npos) << c.what << ": " << err;
                EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
                EXPECT_EQ(err.find('\x1b'), std::string::npos) << c.what << ": a control code went out raw";
            }
            EXPECT_TRUE(std::filesystem::is_empty(dir + "/tmp")) << c.what << ": a play folder was left";
            for (const auto& e : std::filesystem::directory_iterator(dir))
                EXPECT_EQ(e.path().filename().string().find("h.mp4"), std::string::npos)
                    << c.what << ": " << e.path() << " was left";
        }
    }

    // 66 MB of alternating lines: refused with the memory its reading takes.
    std::string big = header;
    while (big.size() < 66000000) big += "1 Z\n1 -\n";
    Write(dir + "/big.replay", big);
    big.clear();
    big.shrink_to_fit();
    int status = 0;
    const long peak = PeakKilobytesOf([&] { return Sim("--verify big.replay"); }, status);
    EXPECT_EQ(status, 2) << Err();
    EXPECT_NE(Err().find("changes of the input, more than a recording holds"), std::string::npos) << Err();
    // What it costs is BM_ReplayRefuse66MBOfAlternatingLines' business.
    std::printf("  a 66 MB replay refused with %ld kB at the most\n", peak);
}

// The sim's replay options play with the replay's tables and never read or
// write the player's ranking.txt: neither the one beside the data it finds
// in the folder it starts in, nor the one of the player's folder.  The
// tables are part of every stored hash, so a run on other tables fails.
TEST_F(Replays, TheSimPlaysTheReplaysOwnTablesNeverThePlayers) {
    std::string script = ToPlay;
    script += "200 Z\n1 Esc\n10 -\n1 Esc\n";
    Record(script);
    std::string tables;
    for (int i = 0; i < 90; ++i) tables += std::to_string(90 - i) + "\n";
    const std::string player = dir + "/home/vantorel";
    ASSERT_EQ(system(("mkdir -p " + player + "/replays && cd " + player + " && ln -s " + dir +
                      "/cg.qda " + dir + "/wave .").c_str()),
              0);
    const std::string empty = MakeScratchDir("replay-elsewhere");
    for (const std::string& file : {dir + "/ranking.txt", player + "/ranking.txt"}) Write(file, tables);
    const ScopedEnv dataHome("XDG_DATA_HOME", dir + "/home");
    struct Case {
        const char* what;
        std::string args, workdir;
    };
    const Case cases[] = {
        {"the data of the folder it starts in", "--verify r.replay", dir},
        {"the data named", "--data . --verify r.replay", dir},
        {"the player's folder's data", "--verify " + dir + "/r.replay", empty},
        {"a run written out", "--replay " + dir + "/r.replay --trace " + dir + "/t.jsonl", empty},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunSimProcess(c.args, c.workdir, "", dir + "/err"), 0) << c.what << ": " << Err();
        EXPECT_EQ(Slurp(dir + "/ranking.txt"), tables) << c.what;
        EXPECT_EQ(Slurp(player + "/ranking.txt"), tables) << c.what;
        EXPECT_TRUE(std::filesystem::is_empty(player + "/replays")) << c.what << ": no replay made";
    }
    std::ifstream trace(dir + "/t.jsonl");
    std::string first;
    std::getline(trace, first);
    EXPECT_NE(first.find("\"ranking\":[10000,9000,"), std::string::npos) << first.substr(0, 200);
}

// A session recorded by a recorder of the given limits, as the game records
// one, in a child process (the game's whole start-up runs there, from the
// variables as the program started with them).  Writes
// the replay to `replayPath` and the frame the session ended on to
// `replayPath`.end.
replay::Recorder* limitedRecorder = nullptr;
void AttachLimited() {
    vplat::Backend recorded = vplat::CurrentBackend();
    limitedRecorder->Attach(recorded, "2026-12-18 19:40:12 UTC");
    vplat::SetBackend(recorded);
}
void AfterLimitedFrame() { limitedRecorder->AfterFrame(); }

int RecordLimited(const std::string& dir, const std::string& script, replay::RecordLimits limits,
                  const std::string& replayPath) {
    const pid_t pid = fork();
    if (pid == 0) {
        vplat::Script parsed;
        std::string why;
        if (chdir(dir.c_str()) != 0 || !replay::ParseScript(script, parsed, why)) _exit(100);
        PutGameAsLaunched();  // the child starts the game as a new program would
        replay::Recorder recorder(limits);
        limitedRecorder = &recorder;
        FrameServicedHook = AfterLimitedFrame;
        sim::StartGame(parsed, AttachLimited);
        vplat::Application.Run();
        recorder.Finish();
        sim::StopGame();
        Write(replayPath, recorder.Text());
        Write(replayPath + ".end", std::to_string(FrameCount));
        _exit(0);
    }
    int raw = 0;
    waitpid(pid, &raw, 0);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Past the longest recording the game plays on; the replay ends where the
// recording did, is marked cut, and verifies to that frame.
TEST_F(Replays, PastItsLimitsASessionPlaysOnAndItsCutReplayVerifies) {
    std::string changing = ToPlay;
    for (int i = 0; i < 40; ++i) changing += "3 Z+Left\n3 Z+Right\n";
    std::string twoGames = ToPlay;
    for (int i = 0; i < 40; ++i) twoGames += "40 Z+Left\n40 Z+Right\n";
    twoGames += "1 -\n1 Z\n30 -\n1 Z\n20 -\n1 Z\n100 Z\n";
    struct Case {
        const char* what;
        std::string script;
        replay::RecordLimits limits;
        int64_t frames;  // where the recording ends; -1: not known here
        bool lastGameOver;
    };
    const Case cases[] = {
        {"frames", std::string(ToPlay) + "900 Z\n", {600, replay::MaxRuns, replay::MaxGames}, 600, false},
        {"changes of the input", changing, {replay::MaxFrames, 20, replay::MaxGames}, -1, false},
        // The last game there is room for is recorded to its game over.
        {"games", twoGames, {replay::MaxFrames, replay::MaxRuns, 1}, -1, true},
    };
    for (const Case& c : cases) {
        const std::string path = dir + "/cut.replay";
        ASSERT_EQ(RecordLimited(dir, c.script, c.limits, path), 0) << c.what;
        const std::string text = Slurp(path);
        replay::ReplayHeader h;
        std::string why;
        ASSERT_TRUE(replay::ReadHeader(text, h, why)) << c.what << ": " << why;
        EXPECT_TRUE(h.cut) << c.what;
        if (c.frames >= 0) {
            EXPECT_EQ(h.frames, c.frames) << c.what;
        }
        EXPECT_EQ(h.final.frame, h.frames) << c.what;
        ASSERT_EQ(h.games.size(), 1u) << c.what;
        EXPECT_EQ(h.games[0].over, c.lastGameOver) << c.what;
        if (c.lastGameOver) {
            EXPECT_EQ(h.games[0].last, h.frames) << c.what;
        }
        EXPECT_GT(std::stoll(Slurp(path + ".end")), h.frames + 50) << c.what << ": the game played on";
        EXPECT_EQ(text.find("close"), std::string::npos) << c.what << ": the close came after the cut";
        EXPECT_EQ(Sim("--verify cut.replay"), 0) << c.what << ": " << Err();
        EXPECT_NE(Out().find("verified, " + std::to_string(h.frames) + " frames"), std::string::npos)
            << c.what << ": " << Out();
    }
}

TEST(ReplayHeader, WhatIsWrittenIsRead) {
    replay::ReplayHeader h;
    h.gameVersion = replay::GameVersion();
    h.started = "2026-12-18 19:40:12 UTC";
    h.frames = 4567;
    h.cut = true;
    for (int i = 0; i < 90; ++i) h.ranking[i] = i * 37 - 1000;
    h.games = {{10, 200, 2, 1, 12345, 3, true}, {300, 4567, 1, 2, 0, 0, false}};
    h.hashes = {{0, 0x0123456789abcdefULL}, {250, 0xfedcba9876543210ULL}};
    h.final = {4567, 0x1ULL};
    std::string text;
    replay::WriteHeader(h, text);
    replay::ReplayHeader back;
    std::string why;
    ASSERT_TRUE(replay::ReadHeader(text + "10 -\n", back, why)) << why;
    EXPECT_EQ(back.started, h.started);
    EXPECT_EQ(back.frames, h.frames);
    EXPECT_TRUE(back.cut);
    EXPECT_TRUE(std::equal(h.ranking, h.ranking + 90, back.ranking));
    ASSERT_EQ(back.games.size(), 2u);
    EXPECT_EQ(back.games[0].score, 12345);
    EXPECT_EQ(back.games[0].place, 3);
    EXPECT_FALSE(back.games[1].over);
    ASSERT_EQ(back.hashes.size(), 2u);
    EXPECT_EQ(back.hashes[1].hash, 0xfedcba9876543210ULL);
    EXPECT_EQ(back.final.frame, 4567);
}

// A replay file started at `started` (its name's time) with one game on
// stage 1 of the given score and place, or none.
std::string StoredReplay(const std::string& stem, int64_t score, int32_t place, bool game = true) {
    replay::ReplayHeader h;
    h.gameVersion = replay::GameVersion();
    h.started = stem.substr(0, 10) + " " + stem.substr(11, 2) + ":" + stem.substr(14, 2) + ":" +
                stem.substr(17, 2) + " UTC";
    if (game) h.games = {{1, 2, 1, 0, score, place, true}};
    std::string text;
    replay::WriteHeader(h, text);
    return text + "2 -\n";
}

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const replay::StoredReplay& r : replay::ListReplays(folder))
        names.push_back(r.path.substr(folder.size() + 1));
    return names;
}

TEST(ReplayStore, KeepsTopTenHoldersTheFiftyNewestOthersAndFiveWithoutAGame) {
    const std::string folder = MakeScratchDir("replay-store");
    int32_t ranking[90] = {};
    ranking[0] = 777777;  // stage 1, place 1, ROTATE
    for (int i = 0; i < 60; ++i) {
        char stem[64];
        std::snprintf(stem, sizeof stem, "2026-01-01_00-00-%02d", i);
        Write(folder + "/" + stem + ".replay", StoredReplay(stem, 100 + i, 0));
        std::snprintf(stem, sizeof stem, "2026-01-02_00-00-%02d", i);
        if (i < 8) Write(folder + "/" + stem + ".replay", StoredReplay(stem, 0, 0, false));
    }
    // Ranked in and still in the table; ranked in but pushed out since.
    Write(folder + "/2025-01-01_00-00-00.replay", StoredReplay("2025-01-01_00-00-00", 777777, 1));
    Write(folder + "/2025-01-01_00-00-01.replay", StoredReplay("2025-01-01_00-00-01", 5000, 2));
    Write(folder + "/notes.txt", "not a replay\n");
    Write(folder + "/2024-01-01_00-00-00.replay", "damaged\n");

    // Without the player's tables only the sessions without a game go.
    replay::PruneReplays(folder, nullptr, "");
    EXPECT_EQ(replay::ListReplays(folder).size(), 60u + 2u + 5u);
    EXPECT_EQ(NamesIn(folder)[0], "2026-01-02_00-00-07.replay") << "newest first";
    EXPECT_EQ(NamesIn(folder)[5], "2026-01-01_00-00-59.replay") << "the five newest without a game";

    replay::PruneReplays(folder, ranking, "");
    const std::vector<std::string> left = NamesIn(folder);
    ASSERT_EQ(left.size(), 5u + 51u);
    EXPECT_EQ(left[5 + 49], "2026-01-01_00-00-10.replay") << "the 50 newest others";
    EXPECT_EQ(left.back(), "2025-01-01_00-00-00.replay") << "the top-ten holder stays";
    EXPECT_EQ(access((folder + "/notes.txt").c_str(), F_OK), 0);
    EXPECT_EQ(access((folder + "/2024-01-01_00-00-00.replay").c_str(), F_OK), 0)
        << "a file that is not a readable replay is not ours to delete";
}

// A clock set back: the session's own replay is named (and started) before
// fifty others, yet it is not pruned at its own exit; and the order is the
// start written in the files, not their names.
TEST(ReplayStore, TheSessionsOwnReplayIsKeptAndTheStartWrittenOrders) {
    const std::string folder = MakeScratchDir("replay-own");
    int32_t ranking[90] = {};
    for (int i = 0; i < 55; ++i) {
        char stem[64];
        std::snprintf(stem, sizeof stem, "2026-06-01_00-00-%02d", i);
        Write(folder + "/" + stem + ".replay", StoredReplay(stem, 100 + i, 0));
    }
    const std::string own = folder + "/2020-01-01_00-00-00.replay";
    Write(own, StoredReplay("2020-01-01_00-00-00", 1, 0));
    // Renamed by hand: its name sorts last, the start in it first.
    Write(folder + "/zz.replay", StoredReplay("2019-01-01_00-00-00", 1, 0));
    replay::PruneReplays(folder, ranking, own);
    EXPECT_EQ(access(own.c_str(), F_OK), 0) << "the session's own replay was pruned";
    EXPECT_NE(access((folder + "/zz.replay").c_str(), F_OK), 0) << "the oldest start goes first";
    EXPECT_EQ(replay::ListReplays(folder).size(), 51u);
}

// `vantorel --replays` and the numbers `--replay N` takes: newest first, two
// sessions of one second in the order they started, and per game the stage,
// weapon, score and place; what is not a readable replay is not listed.
TEST(ReplayStore, TheListNewestFirstWithEachGame) {
    const std::string folder = MakeScratchDir("replay-list");
    auto replayOf = [](const char* started, int64_t frames, std::vector<replay::GameEntry> games) {
        replay::ReplayHeader h;
        h.gameVersion = replay::GameVersion();
        h.started = started;
        h.frames = frames;
        h.games = std::move(games);
        std::string text;
        replay::WriteHeader(h, text);
        return text + "2 -\n";
    };
    Write(folder + "/2026-12-18_19-40-12.replay",
          replayOf("2026-12-18 19:40:12 UTC", 4567,
                   {{91, 2281, 1, 0, 12345, 3, true}, {2300, 4567, 2, 2, 500, 0, false}}));
    Write(folder + "/2026-12-18_19-40-12-2.replay",
          replayOf("2026-12-18 19:40:12 UTC", 100, {{20, 99, 3, 1, 0, 0, true}}));
    Write(folder + "/2026-12-18_19-40-12-10.replay", replayOf("2026-12-18 19:40:12 UTC", 50, {}));
    const std::string recorded = replayOf("2026-12-19 08:00:00 UTC", 180000, {});
    Write(folder + "/2026-12-19_08-00-00.replay", recorded);
    replay::MarkVerified(folder + "/2026-12-19_08-00-00.replay", replay::Fingerprint(recorded));
    // Vouched for once, edited since.
    replay::MarkVerified(folder + "/2026-12-18_19-40-12-2.replay", replay::Fingerprint("another text"));
    Write(folder + "/2026-12-20_00-00-00.replay", "damaged\n");
    Write(folder + "/notes.txt", "not a replay\n");

    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    ASSERT_EQ(replay::PrintReplayList(folder, out), 0);
    std::fclose(out);
    const std::string listed(text, size);
    std::free(text);
    EXPECT_EQ(listed, "replays in " + folder + " (newest first):\n"
              "  1  2026-12-19 08:00:00 UTC  1:00:00  0 games\n"
              "  2  2026-12-18 19:40:12 UTC  0:00:01  0 games  (not verified)\n"
              "  3  2026-12-18 19:40:12 UTC  0:00:02  1 game  (not verified)\n"
              "       game 1: stage 3  CURVE    score 0  not ranked\n"
              "  4  2026-12-18 19:40:12 UTC  0:01:31  2 games  (not verified)\n"
              "       game 1: stage 1  ROTATE   score 12345  place 3\n"
              "       game 2: stage 2  LOCK ON  score 500  unfinished\n"
              "(not verified: edited, or recorded elsewhere; what it claims is its own word until "
              "vantorel-sim --verify N accepts it)\n");

    struct Case {
        std::string asked, found, why;
    };
    const Case cases[] = {
        {"1", folder + "/2026-12-19_08-00-00.replay", ""},
        {"3", folder + "/2026-12-18_19-40-12-2.replay", ""},
        {"5", "", "no replay number 5 in " + folder + " (vantorel --replays lists 4)"},
        {"0", "", "no replay number 0 in " + folder + " (vantorel --replays lists 4)"},
        {folder + "/x.replay", folder + "/x.replay", ""},  // a file name is taken as it is
    };
    for (const Case& c : cases) {
        std::string path, why;
        EXPECT_EQ(replay::FindReplay(c.asked, folder, path, why), c.why.empty()) << c.asked;
        EXPECT_EQ(path, c.found) << c.asked;
        EXPECT_EQ(why, c.why) << c.asked;
    }
    const std::string empty = MakeScratchDir("replay-list-empty");
    out = open_memstream(&text, &size);
    replay::PrintReplayList(empty, out);
    std::fclose(out);
    EXPECT_EQ(std::string(text, size), "no replays in " + empty + "\n");
    std::free(text);
}

TEST(ReplayStore, SessionsStartedTogetherKeepTheirOwnWholeReplays) {
    const std::string folder = MakeScratchDir("replay-sessions") + "/replays";
    // Two processes, the same start second, saving over and over at once.
    const std::string big(200000, 'x');
    std::vector<pid_t> children;
    for (char who : {'a', 'b'}) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            replay::ReplaySaver saver(folder, "2026-12-18_20-00-00");
            bool ok = true;
            for (int i = 0; i < 20; ++i) ok &= saver.Save(std::string(1, who) + big + "\n");
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string one = Slurp(folder + "/2026-12-18_20-00-00.replay");
    const std::string two = Slurp(folder + "/2026-12-18_20-00-00-2.replay");
    ASSERT_EQ(one.size(), big.size() + 2);
    ASSERT_EQ(two.size(), big.size() + 2);
    EXPECT_NE(one[0], two[0]) << "each session has a file of its own";
}

}  // namespace
