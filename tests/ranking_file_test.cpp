// ranking.txt on disk: the first run, broken files set aside, saves that
// fail without losing the old file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "sprsystem.h"

#include "template_ranking.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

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
    // Runs `step` and returns what it wrote to standard error.
    template <class Step>
    std::string Stderr(Step step) {
        testing::internal::CaptureStderr();
        step();
        return testing::internal::GetCapturedStderr();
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
        EXPECT_EQ(err.find(c.message), 0u) << err;
        EXPECT_NE(err.find(c.keptAs), std::string::npos) << err;
        EXPECT_EQ(Lines(err), 1) << err;
        EXPECT_TRUE(TableIsDefault());
        EXPECT_EQ(ReadFile(c.keptAs), c.text);
        EXPECT_FALSE(fs::exists("ranking.txt"));
    }
    EXPECT_EQ(ReadFile("ranking.txt.broken"), nonInteger) << "the first one is not overwritten";
    EXPECT_TRUE(SaveRankingFile());
    EXPECT_EQ(ReadFile("ranking.txt"), DefaultFileText());
}

TEST_F(RankingFile, UnreadableFileIsSetAsideToo) {
    fs::create_directory("ranking.txt");  // reading a folder fails even as root
    WriteFile("ranking.txt/inside", "kept");
    const std::string err = Stderr([] { EXPECT_FALSE(LoadRankingAtStartUp()); });
    EXPECT_EQ(err.find("ranking.txt: cannot be read"), 0u) << err;
    EXPECT_EQ(Lines(err), 1);
    EXPECT_TRUE(TableIsDefault());
    EXPECT_EQ(ReadFile("ranking.txt.broken/inside"), "kept");
}

// Each way a save can fail leaves the old file as it was, removes the
// temporary file and says why on one line.
TEST_F(RankingFile, FailedSavesKeepTheOldFile) {
    struct Case {
        const char* name;
        void (*arrange)();
        const char* reason;
        bool tmpLeft;  // the obstacle we planted ourselves is not ours to remove
    };
    const Case cases[] = {
        {"temporary name taken by a folder", [] { fs::create_directory("ranking.txt.tmp"); },
         "cannot create ranking.txt.tmp", true},
        {"full disk", [] { fs::create_symlink("/dev/full", "ranking.txt.tmp"); },
         "cannot flush ranking.txt.tmp (No space left on device)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("ranking.txt", CountingText());
        c.arrange();
        FillDefaultRanking();
        const std::string err = Stderr([] { EXPECT_FALSE(SaveRankingFile()); });
        EXPECT_EQ(err.find("ranking.txt: ranking not saved"), 0u) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_EQ(Lines(err), 1);
        EXPECT_EQ(ReadFile("ranking.txt"), CountingText());
        EXPECT_EQ(fs::exists(fs::symlink_status("ranking.txt.tmp")), c.tmpLeft);
        fs::remove_all("ranking.txt.tmp");
    }
}

TEST_F(RankingFile, FailedRenameRemovesTheTemporaryFile) {
    fs::create_directory("ranking.txt");
    WriteFile("ranking.txt/inside", "kept");
    FillDefaultRanking();
    const std::string err = Stderr([] { EXPECT_FALSE(SaveRankingFile()); });
    EXPECT_NE(err.find("cannot rename ranking.txt.tmp over ranking.txt"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists("ranking.txt.tmp"));
    EXPECT_EQ(ReadFile("ranking.txt/inside"), "kept");
}

TEST_F(RankingFile, ReadOnlyFolder) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    WriteFile("ranking.txt", CountingText());
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    FillDefaultRanking();
    std::string err = Stderr([] { EXPECT_FALSE(SaveRankingFile()); });
    EXPECT_NE(err.find("cannot create ranking.txt.tmp"), std::string::npos) << err;
    EXPECT_EQ(ReadFile("ranking.txt"), CountingText());

    // A broken file that cannot be moved aside is not overwritten at exit.
    WriteFile("ranking.txt", "broken");  // still writable in place
    err = Stderr([] { EXPECT_FALSE(LoadRankingFile()); });
    EXPECT_NE(err.find("left as it is"), std::string::npos) << err;
    err = Stderr([] { EXPECT_FALSE(SaveRankingFile()); });
    EXPECT_EQ(err, "ranking.txt: not saved, the broken file was left as it is\n");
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
