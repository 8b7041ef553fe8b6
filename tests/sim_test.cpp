// vantorel-sim as a program: its trace of the start-up state, screenshots,
// run endings, determinism, the reference traces and its errors.
#include <gtest/gtest.h>

#include <png.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Trace.h"
#include "game_fixture.h"

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream f(path);
    for (std::string line; std::getline(f, line);) out.push_back(line);
    return out;
}

void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

const std::string Golden = VANTOREL_GOLDEN_DIR;

class Sim : public ::testing::Test {
protected:
    void SetUp() override { dir = MakeDataDir("sim"); }
    int Run(const std::string& args) { return RunSimProcess(args, dir, dir + "/out", dir + "/err"); }
    std::string Err() { return Slurp(dir + "/err"); }
    std::string dir;
};

TEST_F(Sim, FirstLineAndShotShowTheStartUpState) {
    ASSERT_EQ(Run("--frames 1 --trace t.jsonl --shot 1:title.png"), 0) << Err();
    const std::vector<std::string> lines = Lines(dir + "/t.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    const std::string& first = lines[0];
    EXPECT_EQ(first.rfind("{\"frame\":0,\"GameState\":0,\"OldGameState\":0,\"seed\":0,", 0), 0u)
        << first.substr(0, 80);
    EXPECT_NE(first.find("\"mci\":[\"open music.mid alias FILE\",\"play FILE notify\"]"),
              std::string::npos);
    EXPECT_NE(first.find("[100,1,0,0,0,240000,300000,"), std::string::npos);  // the cursor
    EXPECT_NE(first.find("[101,1,0,0,0,192000,78000,"), std::string::npos);   // the title picture
    EXPECT_NE(first.find("\"ranking\":[10000,9000,"), std::string::npos);
    EXPECT_EQ(lines[1].find("\"ranking\""), std::string::npos);  // unchanged: not repeated

    // The picture is 640 x 480 RGB and shows the title picture.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir + "/title.png").c_str()));
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 480u);
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    int lit = 0;
    for (int y = 78; y < 174; ++y)
        for (int x = 192; x < 448; ++x) {
            const uint8_t* p = &rgb[(static_cast<size_t>(y) * 640 + x) * 3];
            lit += (p[0] | p[1] | p[2]) != 0;
        }
    EXPECT_GT(lit, 256 * 96 / 10);
    EXPECT_EQ(rgb[0] | rgb[1] | rgb[2], 0);  // the corner stays black
}

TEST_F(Sim, HowARunEnds) {
    struct Case {
        const char* script;
        const char* extra;
        size_t lines;
    };
    const Case cases[] = {
        {"3 -\n", "", 4},                      // script used up
        {"3 -\n", "--frames 10", 11},          // polls past the script: no key down
        {"3 -\nclose\n5 -\n", "", 3},          // closed right after poll 3: no frame 3
        {"2 -\n1 Esc\n5 -\n", "", 3},          // Esc on the title ends before frame 3
        {"", "", 1},                           // no poll: no frame
        {"# only a comment\n\n", "--frames 5", 6},
        {"40 -\n1 Down\n1 -\n1 Down\n1 -\n1 Z\n9 -\n", "", 46},  // EXIT ends after its frame
    };
    for (const Case& c : cases) {
        std::remove((dir + "/ranking.txt").c_str());
        Write(dir + "/s.txt", c.script);
        ASSERT_EQ(Run(std::string("--input s.txt --trace t.jsonl ") + c.extra), 0) << Err();
        EXPECT_EQ(Lines(dir + "/t.jsonl").size(), c.lines) << c.script;
        EXPECT_EQ(Lines(dir + "/ranking.txt").size(), 90u) << "written at every normal end";
    }
}

TEST_F(Sim, SameScriptSameTraceAndReferenceTracesMatch) {
    for (const char* name : {"start-a-game", "ranking-screen"}) {
        const std::string script = Golden + "/" + name + ".txt";
        std::remove((dir + "/ranking.txt").c_str());
        ASSERT_EQ(Run("--input '" + script + "' --trace a.jsonl"), 0) << Err();
        std::remove((dir + "/ranking.txt").c_str());
        ASSERT_EQ(Run("--input '" + script + "' --trace b.jsonl"), 0) << Err();
        EXPECT_EQ(Slurp(dir + "/a.jsonl"), Slurp(dir + "/b.jsonl")) << name;
        const std::string cmd = "python3 '" + Golden + "/difftrace.py' '" + Golden + "/" + name +
                                ".jsonl' '" + dir + "/a.jsonl' --ignore-credit > '" + dir +
                                "/diff.txt'";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << name << ":\n" << Slurp(dir + "/diff.txt");
    }
}

// Only the frames a --shot saves are drawn.  A picture drawn after frames
// that were not must equal the one of a run that drew every frame: from the
// title through the weapon select into play, where the rows drawn on change.
TEST_F(Sim, PicturesAfterUndrawnFramesEqualThoseOfARunDrawingEveryFrame) {
    Write(dir + "/s.txt", "3 -\n1 Z\n12 -\n1 Z\n20 Z+Left\n8 Z+Up\n");
    const int last = 45;
    std::string everyFrame;
    for (int f = 1; f <= last; ++f) everyFrame += " --shot " + std::to_string(f) + ":all" + std::to_string(f) + ".png";
    ASSERT_EQ(Run("--input s.txt" + everyFrame), 0) << Err();
    const int picked[] = {4, 16, 17, 30, last};
    std::string some;
    for (int f : picked) some += " --shot " + std::to_string(f) + ":some" + std::to_string(f) + ".png";
    std::remove((dir + "/ranking.txt").c_str());
    ASSERT_EQ(Run("--input s.txt" + some), 0) << Err();
    for (int f : picked) {
        const std::string drawn = Slurp(dir + "/all" + std::to_string(f) + ".png");
        EXPECT_FALSE(drawn.empty()) << f;
        EXPECT_EQ(Slurp(dir + "/some" + std::to_string(f) + ".png"), drawn) << "frame " << f;
    }
}

// The trace's own integer writer gives the characters of std::to_chars,
// at the borders of its short forms and at the ends of the range.
TEST(TraceInt, SameCharactersAsToChars) {
    const int64_t values[] = {0, 1, 9, 10, 11, 99, 100, 101, 999, 240000, -1, -9, -10, -99, -100,
                              -123456789, std::numeric_limits<int64_t>::max(),
                              std::numeric_limits<int64_t>::min()};
    for (int64_t v : values) {
        char ours[24], theirs[24];
        const std::string a(ours, sim::WriteInt(ours, v));
        const std::string b(theirs, std::to_chars(theirs, theirs + sizeof theirs, v).ptr);
        EXPECT_EQ(a, b) << v;
    }
}

TEST_F(Sim, BadCommandLinesAndScriptsStopBeforeStartUp) {
    struct Case {
        const char* script;  // null: no script file
        const char* args;
        const char* complaint;
    };
    const Case cases[] = {
        {nullptr, "--bogus", "--bogus"},
        {nullptr, "--frames", "--frames"},
        {nullptr, "--frames -3", "--frames"},
        {nullptr, "--shot 12", "--shot"},
        {nullptr, "--data /nonexistent/x", "--data"},
        {nullptr, "--input /nonexistent/s.txt", "--input"},
        {"5 -\n0 Z\n", "--input s.txt", "line 2"},
        {"5 Q\n", "--input s.txt", "line 1"},
        {"3 -\n\n2 Z+\n", "--input s.txt", "line 3"},
        {"1 JX=40000\n", "--input s.txt", "line 1"},
        {"1 Z X\n", "--input s.txt", "line 1"},
        {"jump\n", "--input s.txt", "line 1: expected"},
    };
    for (const Case& c : cases) {
        if (c.script) Write(dir + "/s.txt", c.script);
        std::remove((dir + "/ranking.txt").c_str());
        EXPECT_EQ(Run(c.args), 2) << c.args;
        const std::string err = Err();
        EXPECT_NE(err.find(c.complaint), std::string::npos) << c.args << ": " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_FALSE(std::ifstream(dir + "/ranking.txt").good()) << "no start-up ran";
    }
}

// --help and --version answer on standard output with status 0 and run no
// game; every option the help lists is one the parser knows.
TEST_F(Sim, HelpListsEveryOptionAndVersionNamesTheGamesVersion) {
    ASSERT_EQ(Run("--help"), 0) << Err();
    const std::string help = Slurp(dir + "/out");
    EXPECT_EQ(help.rfind("Usage: vantorel-sim [OPTION]...\n", 0), 0u) << help;
    for (const char* option : {"--data DIR", "--input SCRIPT", "--frames N", "--trace FILE", "--shot N:FILE.png",
                               "--replay FILE", "--verify FILE", "--record FILE", "--video FILE", "--version"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    std::istringstream lines(help);
    int listed = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  --", 0) != 0) continue;
        const std::string option = line.substr(2, line.find(' ', 2) - 2);
        ++listed;
        Run(option);
        EXPECT_EQ(Err().find("unknown option"), std::string::npos) << option << ": " << Err();
    }
    EXPECT_GE(listed, 13);
    EXPECT_FALSE(std::ifstream(dir + "/ranking.txt").good()) << "no start-up ran";

    ASSERT_EQ(Run("--version"), 0) << Err();
    EXPECT_EQ(Slurp(dir + "/out"), "vantorel-sim " + std::string(VANTOREL_VERSION) + "\n");
}

// Output paths are taken from the folder the sim was started in, and an
// output that cannot be written is one line and exit status 1, after a run
// that still ends normally.
TEST_F(Sim, OutputsGoWhereTheyAreNamedAndLostOnesFailTheRun) {
    const std::string here = dir + "/started-here";
    ASSERT_EQ(std::system(("mkdir -p '" + here + "'").c_str()), 0);
    Write(here + "/s.txt", "5 -\n");
    const auto RunHere = [&](const std::string& args) {
        return RunSimProcess("--data '" + dir + "' --input s.txt " + args, here, "", dir + "/err");
    };
    ASSERT_EQ(RunHere("--shot 3:rel.png --trace rel.jsonl"), 0) << Err();
    EXPECT_TRUE(std::ifstream(here + "/rel.png").good()) << "a relative --shot lands where the sim started";
    EXPECT_FALSE(std::ifstream(dir + "/rel.png").good()) << "not in the --data folder";
    EXPECT_EQ(Lines(here + "/rel.jsonl").size(), 6u);

    struct Case {
        const char* args;
        const char* line;
    } cases[] = {
        {"--trace /dev/full", "vantorel-sim: --trace /dev/full: cannot write: No space left on device\n"},
        {"--trace - >/dev/full", "vantorel-sim: --trace -: cannot write: No space left on device\n"},
        {"--shot 2:/dev/full", "vantorel-sim: --shot /dev/full: cannot write the picture (No space left on device)\n"},
    };
    for (const Case& c : cases) {
        std::remove((dir + "/ranking.txt").c_str());
        EXPECT_EQ(RunHere(c.args), 1) << c.args;
        EXPECT_EQ(Err(), c.line) << c.args;
        EXPECT_EQ(Lines(dir + "/ranking.txt").size(), 90u) << c.args << ": the run ended normally";
    }
}

TEST_F(Sim, JoystickTokensDriveThePad) {
    Write(dir + "/s.txt", "1 JX=-20000+J0\n1 JY=1000\n1 J1+J3\n");
    ASSERT_EQ(Run("--input s.txt --trace t.jsonl"), 0) << Err();
    const std::vector<std::string> lines = Lines(dir + "/t.jsonl");
    ASSERT_EQ(lines.size(), 4u);
    // Line 1 and frame 1 both show the start-up sample, poll 1.
    EXPECT_NE(lines[0].find("\"input\":[-1,0,1]"), std::string::npos);
    EXPECT_NE(lines[1].find("\"input\":[-1,0,1]"), std::string::npos);
    EXPECT_NE(lines[2].find("\"input\":[0,0,0]"), std::string::npos);  // inside the dead zone
    EXPECT_NE(lines[3].find("\"input\":[0,0,10]"), std::string::npos);
}

}  // namespace
