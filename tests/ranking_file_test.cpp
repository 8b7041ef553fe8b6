// ranking.txt on disk: the first run, broken files set aside, saves that
// fail without losing the old file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "SyokikaUnit.h"
#include "sprsystem.h"

#include "template_ranking.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace {

std::string DefaultFileText() {
    std::string text;
    for (int t = 0; t < 3; ++t) {
        for (int p = 1; p <= 10; ++p) text += std::to_string(10000 - 1000 * (p - 1)) + "\r\n";
        for (int p = 1; p <= 10; ++p) text += std::to_string((p - 1) % 3) + "\r\n";
        for (int p = 1; p <= 10; ++p) text += std::to_string(11 - p) + "\r\n";
    }
    return text;
}

// 90 lines of 1..90, so a loaded table is easy to tell from the defaults.
std::string CountingText() {
    std::string text;
    for (int i = 1; i <= 90; ++i) text += std::to_string(i) + "\r\n";
    return text;
}

bool TableIsDefault() {
    int32_t saved[90];
    std::copy(std::begin(RankingTable), std::end(RankingTable), saved);
    FillDefaultRanking();
    const bool same = std::equal(std::begin(saved), std::end(saved), std::begin(RankingTable));
    std::copy(std::begin(saved), std::end(saved), RankingTable);
    return same;
}

std::string TextOf(const int32_t table[90]) {
    char text[90 * 13];
    return std::string(text, FormatRankingText(table, text, sizeof text));
}

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Runs each test in a fresh empty folder and restores the folder, the
// table and the permissions afterwards.
class RankingFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::copy(std::begin(RankingTable), std::end(RankingTable), savedTable_);
        old_ = fs::current_path();
        char pattern[] = "/tmp/vantorel-ranking-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(old_);
        fs::permissions(dir_, fs::perms::owner_all);
        fs::remove_all(dir_);
        std::copy(std::begin(savedTable_), std::end(savedTable_), RankingTable);
    }
    // A message about `rest` ("ranking.txt: ...") as the game words it.
    std::string Said(const std::string& rest) { return "vantorel: " + (dir_ / rest).string(); }
    // Names in `folder`, sorted.
    std::vector<std::string> Names(const fs::path& folder = ".") {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A game's score entering the ranking as the game-over sequence does it.
    static void EnterScore(int32_t table, int64_t score, int32_t weapon, int32_t rank) {
        Weapon = weapon;
        Rank = rank;
        if (InsertRanking(table, score) != 0) NoteRankingEntry(table, score, weapon, rank);
    }
    // Runs `step` and returns what it wrote to standard error, through a
    // pipe, which a file-size limit set by a case does not cut.
    template <class Step>
    std::string Stderr(Step step) {
        std::fflush(stderr);
        int ends[2];
        if (pipe(ends) != 0) std::abort();
        const int saved = dup(2);
        dup2(ends[1], 2);
        close(ends[1]);
        step();
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
        std::string text;
        char chunk[4096];
        ssize_t n;
        while ((n = read(ends[0], chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<size_t>(n));
        close(ends[0]);
        return text;
    }

    fs::path dir_, old_;
    int32_t savedTable_[90];
};

TEST_F(RankingFile, FirstRunCreatesTheDefaultTables) {
    std::fill(std::begin(RankingTable), std::end(RankingTable), 5);
    std::string err = Stderr([] { EXPECT_TRUE(LoadRankingAtStartUp()); });
    EXPECT_EQ(err, "");
    const std::string text = ReadFile("ranking.txt");
    EXPECT_EQ(text, DefaultFileText());
    EXPECT_EQ(Lines(text), 90);
    EXPECT_TRUE(TableIsDefault());
    EXPECT_FALSE(fs::exists("ranking.txt.tmp"));
}

TEST_F(RankingFile, LoadsAnExistingFileAndSavesItBackUnchanged) {
    WriteFile("ranking.txt", CountingText());
    EXPECT_EQ(Stderr([] { EXPECT_TRUE(LoadRankingAtStartUp()); }), "");
    EXPECT_EQ(RankingTable[0], 1);
    EXPECT_EQ(RankingTable[89], 90);
    EXPECT_TRUE(SaveRankingFile());
    EXPECT_EQ(ReadFile("ranking.txt"), CountingText());
}

TEST_F(RankingFile, LowThirtyTwoBitsOfAWideValueAndLenientLines) {
    std::string text = CountingText();
    text.replace(0, 1, "4294967297");  // line 1
    text.replace(text.find("\r\n2\r\n") + 2, 1, "  +2");
    WriteFile("ranking.txt", text);
    EXPECT_TRUE(LoadRankingFile());
    EXPECT_EQ(RankingTable[0], 1);
    EXPECT_EQ(RankingTable[1], 2);
}

// A broken file is kept under a name that never overwrites an earlier one,
// reported on one line naming the file and the line, and the game goes on
// with the default tables, which the next save writes.
TEST_F(RankingFile, BrokenFilesAreSetAsideUnderFreshNames) {
    struct Case {
        std::string text;
        std::string message;  // expected within the one line
        const char* keptAs;
    };
    std::string nonInteger = CountingText();
    nonInteger.replace(nonInteger.find("\r\n17\r\n") + 2, 2, "1 7");
    std::string missing = CountingText();
    missing.resize(missing.find("42\r\n"));
    const Case cases[] = {
        {nonInteger, "ranking.txt: line 17 is not an integer", "ranking.txt.broken"},
        {missing, "ranking.txt: line 42 is missing", "ranking.txt.broken.1"},
        {"", "ranking.txt: line 1 is missing", "ranking.txt.broken.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        WriteFile("ranking.txt", c.text);
        std::fill(std::begin(RankingTable), std::end(RankingTable), 5);
        const std::string err = Stderr([] { EXPECT_FALSE(LoadRankingAtStartUp()); });
        EXPECT_EQ(err.find(Said(c.message)), 0u) << err;
        EXPECT_NE(err.find("kept it as " + (dir_ / c.keptAs).string()), std::string::npos) << err;
        EXPECT_EQ(Lines(err), 1) << err;
        EXPECT_TRUE(TableIsDefault());
        EXPECT_EQ(ReadFile(c.keptAs), c.text);
        EXPECT_FALSE(fs::exists("ranking.txt"));
    }
    EXPECT_EQ(ReadFile("ranking.txt.broken"), nonInteger) << "the first one is not overwritten";
    EXPECT_TRUE(SaveRankingFile());
    EXPECT_EQ(ReadFile("ranking.txt"), DefaultFileText());
}

// Only a file that was read and is malformed is broken.  One that cannot be
// read (here a folder, which fails even for root) stays where it is, the
// game plays with the defaults, and no save replaces it by them.
TEST_F(RankingFile, AFileThatCannotBeReadIsLeftInPlaceAndNeverReplaced) {
    fs::create_directory("ranking.txt");
    WriteFile("ranking.txt/inside", "kept");
    std::string err = Stderr([] { EXPECT_FALSE(LoadRankingAtStartUp()); });
    EXPECT_EQ(err, Said("ranking.txt: cannot be read (not a regular file (a folder)); playing with "
                        "the default tables, and the file is left as it is and not replaced by them\n"));
    EXPECT_TRUE(TableIsDefault());
    err = Stderr([] { EXPECT_FALSE(SaveRankingFile()); });
    EXPECT_EQ(err, "") << "the line at start-up said it all";
    EXPECT_EQ(ReadFile("ranking.txt/inside"), "kept");
    EXPECT_EQ(Names(), (std::vector<std::string>{"ranking.txt", "ranking.txt.lock"}));

    // Readable again by the time of the save: its tables, not the
    // defaults, get this session's entry.
    fs::remove_all("ranking.txt");
    WriteFile("ranking.txt", CountingText());
    EnterScore(0, 100000, 2, 7);
    EXPECT_TRUE(SaveRankingFile());
    std::string expected = CountingText();
    int32_t counting[90];
    bool missing = false;
    ASSERT_EQ(ParseRankingText(expected.data(), expected.size(), counting, &missing), 0);
    InsertIntoRanking(counting, 0, 100000, 2, 7);
    EXPECT_EQ(ReadFile("ranking.txt"), TextOf(counting));
}

// Each way a save can fail leaves the old file as it was, removes its
// temporary file and says why on one line.
TEST_F(RankingFile, FailedSavesKeepTheOldFile) {
    struct Case {
        const char* name;
        bool oldFile;
        void (*arrange)();
        std::string reason;
        const char* outcome;
    };
    const Case cases[] = {
        // A file-size limit fails the write part way, as a full disk does.
        {"write cut short", true,
         [] {
             struct rlimit small;
             getrlimit(RLIMIT_FSIZE, &small);
             small.rlim_cur = 100;
             signal(SIGXFSZ, SIG_IGN);
             setrlimit(RLIMIT_FSIZE, &small);
         },
         "cannot write a temporary file in " + fs::current_path().string() + " (File too large)",
         "the old file is kept"},
        {"link into a folder that is gone", false,
         [] { fs::create_symlink("gone/ranking.txt", "ranking.txt"); },
         "cannot create a temporary file in " + (fs::current_path() / "gone").string() +
             " (No such file or directory)",
         "no ranking file is written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove("ranking.txt");
        if (c.oldFile) WriteFile("ranking.txt", CountingText());
        LoadRankingFile();
        c.arrange();
        EnterScore(1, 99999, 0, 1);
        const std::string err = Stderr([] { EXPECT_FALSE(SaveRankingFile()); });
        struct rlimit unlimited;
        getrlimit(RLIMIT_FSIZE, &unlimited);
        unlimited.rlim_cur = unlimited.rlim_max;
        setrlimit(RLIMIT_FSIZE, &unlimited);
        signal(SIGXFSZ, SIG_DFL);
        EXPECT_EQ(err.find(Said("ranking.txt: ranking not saved, ")), 0u) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err << c.reason;
        EXPECT_NE(err.find(c.outcome), std::string::npos) << err;
        EXPECT_EQ(Lines(err), 1);
        if (c.oldFile) {
            EXPECT_EQ(ReadFile("ranking.txt"), CountingText());
        }
        EXPECT_EQ(Names(), (std::vector<std::string>{"ranking.txt", "ranking.txt.lock"}));
    }
}

// What a save writes when another session (here: the test) saved the same
// folder since this one read it: the file's tables with this session's
// entries made again, in order, by the insertion rule.
TEST_F(RankingFile, ASaveEntersItsScoresIntoWhatAnotherSessionSaved) {
    WriteFile("ranking.txt", DefaultFileText());
    ASSERT_TRUE(LoadRankingAtStartUp());

    // The other session's game: 9500 on stage 1, at place 2.
    int32_t theirs[90];
    std::copy(std::begin(RankingTable), std::end(RankingTable), theirs);
    InsertIntoRanking(theirs, 0, 9500, 1, 42);
    WriteFile("ranking.txt", TextOf(theirs));

    // Ours, made before we know of theirs: 9600 and then 9500 on stage 1,
    // 5000 on stage 3.
    EnterScore(0, 9600, 2, 3);
    EnterScore(0, 9500, 0, 4);
    EnterScore(2, 5000, 1, 5);
    int32_t ours[90];
    std::copy(std::begin(RankingTable), std::end(RankingTable), ours);
    EXPECT_EQ(Stderr([] { EXPECT_TRUE(SaveRankingFile()); }), "");

    int32_t expected[90];
    std::copy(std::begin(theirs), std::end(theirs), expected);
    EXPECT_EQ(InsertIntoRanking(expected, 0, 9600, 2, 3), 2);
    EXPECT_EQ(InsertIntoRanking(expected, 0, 9500, 0, 4), 4) << "below their equal score";
    EXPECT_EQ(InsertIntoRanking(expected, 2, 5000, 1, 5), 7) << "below the equal default";
    EXPECT_EQ(ReadFile("ranking.txt"), TextOf(expected));
    EXPECT_TRUE(std::equal(std::begin(ours), std::end(ours), std::begin(RankingTable)))
        << "the game's tables stay its own: another session never changes a frame of it";

    // Saved again with nothing new and nobody else: the same file; our
    // entries are not made a second time.
    EXPECT_TRUE(SaveRankingFile());
    EXPECT_EQ(ReadFile("ranking.txt"), TextOf(expected));

    // A later entry, nobody else saving meanwhile: entered into what was
    // written last, so their score stays although the game never saw it.
    EnterScore(1, 8000, 1, 6);
    EXPECT_TRUE(SaveRankingFile());
    EXPECT_EQ(InsertIntoRanking(expected, 1, 8000, 1, 6), 4);
    EXPECT_EQ(ReadFile("ranking.txt"), TextOf(expected));
}

// The file as found by a save, when it is not what this session read.
TEST_F(RankingFile, WhatASaveFindsInTheFolder) {
    struct Case {
        const char* name;
        void (*arrange)();
        bool saved;
        const char* message;  // within the one line, or "" for none
        const char* setAside;
    };
    const Case cases[] = {
        {"removed", [] { fs::remove("ranking.txt"); }, true, "", nullptr},
        {"broken by someone", [] { WriteFile("ranking.txt", "garbage\r\n"); }, true,
         "ranking.txt: line 1 is not an integer; kept it as ", "ranking.txt.broken"},
        {"replaced by a folder",
         [] {
             fs::remove("ranking.txt");
             fs::create_directory("ranking.txt");
         },
         false, "ranking.txt: ranking not saved, the file cannot be read (not a regular file (a folder))",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all("ranking.txt");
        fs::remove("ranking.txt.broken");
        WriteFile("ranking.txt", CountingText());
        ASSERT_TRUE(LoadRankingAtStartUp());
        EnterScore(0, 1000000, 1, 9);
        int32_t ours[90];
        std::copy(std::begin(RankingTable), std::end(RankingTable), ours);
        c.arrange();
        const std::string err = Stderr([&] { EXPECT_EQ(SaveRankingFile(), c.saved); });
        if (*c.message) {
            EXPECT_EQ(err.find(Said(c.message)), 0u) << err;
            EXPECT_EQ(Lines(err), 1);
        } else {
            EXPECT_EQ(err, "");
        }
        if (c.saved) {
            EXPECT_EQ(ReadFile("ranking.txt"), TextOf(ours));
        }
        if (c.setAside) {
            EXPECT_EQ(ReadFile(c.setAside), "garbage\r\n");
        }
    }
}

// A ranking.txt that links into another folder (a synced one) is read and
// written through: the target gets the entry, the link stays a link, and
// the lock lies beside the target so every link to it shares one lock.
TEST_F(RankingFile, ALinkedFileIsWrittenThroughAndStaysALink) {
    fs::create_directory("synced");
    WriteFile("synced/scores.txt", CountingText());
    fs::create_symlink("synced/scores.txt", "ranking.txt");
    ASSERT_TRUE(LoadRankingAtStartUp());
    EXPECT_EQ(RankingTable[89], 90);
    EnterScore(1, 77777, 2, 3);
    int32_t ours[90];
    std::copy(std::begin(RankingTable), std::end(RankingTable), ours);
    ASSERT_TRUE(SaveRankingFile());
    EXPECT_TRUE(fs::is_symlink("ranking.txt"));
    EXPECT_EQ(fs::read_symlink("ranking.txt"), "synced/scores.txt");
    EXPECT_EQ(ReadFile("synced/scores.txt"), TextOf(ours));
    EXPECT_EQ(Names(), (std::vector<std::string>{"ranking.txt", "synced"}));
    EXPECT_EQ(Names("synced"), (std::vector<std::string>{"scores.txt", "scores.txt.lock"}));
}

TEST_F(RankingFile, ReadOnlyFolder) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    WriteFile("ranking.txt", CountingText());
    LoadRankingFile();
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    FillDefaultRanking();
    std::string err = Stderr([] { EXPECT_FALSE(SaveRankingFile()); });
    EXPECT_NE(err.find("cannot create a temporary file in"), std::string::npos) << err;
    EXPECT_EQ(Lines(err), 1) << err;
    EXPECT_EQ(ReadFile("ranking.txt"), CountingText());

    // A broken file that cannot be moved aside is not overwritten at exit.
    WriteFile("ranking.txt", "broken");  // still writable in place
    err = Stderr([] { EXPECT_FALSE(LoadRankingFile()); });
    EXPECT_NE(err.find("left as it is"), std::string::npos) << err;
    err = Stderr([] { EXPECT_FALSE(SaveRankingFile()); });
    EXPECT_EQ(err, Said("ranking.txt: not saved, the broken file was left as it is\n"));
    EXPECT_EQ(ReadFile("ranking.txt"), "broken");
}

TEST_F(RankingFile, FirstRunInAReadOnlyFolderPlaysWithTheDefaults) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    const std::string err = Stderr([] { EXPECT_FALSE(LoadRankingAtStartUp()); });
    EXPECT_EQ(Lines(err), 1) << err;
    EXPECT_TRUE(TableIsDefault());
}

}  // namespace
