// The player folder an installed game moves into: made once with private
// modes, linked to the installed data, refreshed after a reinstall, and the
// player's scores never touched.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "os/FileWrite.h"
#include "os/NoWriteSession.h"
#include "os/UserFolder.h"

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A scratch tree: an installed data folder, an unrelated working directory
// and room for home folders.  The process's directory and environment are
// put back afterwards, since every test in the binary shares them.
class UserFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/vantorel-user-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root_ = fs::path(tmpl);
        inst_ = root_ / "prefix/share/vantorel";
        WriteFile(inst_ / "cg.qda", "sheets");
        WriteFile(inst_ / "wave/click05.wav", "riff");
        WriteFile(inst_ / "music.mid", "tune");
        work_ = root_ / "work";
        fs::create_directories(work_);
        oldCwd_ = fs::current_path();
        fs::current_path(work_);
        Keep("XDG_DATA_HOME", oldXdg_);
        Keep("HOME", oldHome_);
        setenv("HOME", (root_ / "home").c_str(), 1);
        unsetenv("XDG_DATA_HOME");
    }
    void TearDown() override {
        fs::current_path(oldCwd_);
        Restore("XDG_DATA_HOME", oldXdg_);
        Restore("HOME", oldHome_);
        fs::remove_all(root_);
    }
    static void Keep(const char* name, std::optional<std::string>& into) {
        const char* v = std::getenv(name);
        if (v) into = v;
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    bool Enter() { return vplat::EnterPlayerFolder(inst_.c_str()); }
    static int Mode(const fs::path& p) {
        struct stat st;
        return stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
    }

    fs::path root_, inst_, work_, oldCwd_;
    std::optional<std::string> oldXdg_, oldHome_;
};

TEST_F(UserFolderTest, FirstStartMakesPrivateFolderLinksDataAndEntersIt) {
    const fs::path xdg = root_ / "xdg/deep";
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    ASSERT_TRUE(Enter());

    const fs::path folder = xdg / "vantorel";
    EXPECT_EQ(fs::current_path(), folder);
    for (const fs::path& made : {root_ / "xdg", xdg, folder})
        EXPECT_EQ(Mode(made), 0700) << made;
    for (const char* name : {"cg.qda", "wave", "music.mid"}) {
        ASSERT_TRUE(fs::is_symlink(folder / name)) << name;
        EXPECT_EQ(fs::read_symlink(folder / name), inst_ / name) << name;
    }
    EXPECT_EQ(ReadFile("wave/click05.wav"), "riff");  // reachable from the new directory
    EXPECT_FALSE(fs::exists(folder / "ranking.txt"));  // the game writes it, not us
    EXPECT_TRUE(fs::is_empty(work_));
}

TEST_F(UserFolderTest, FolderWithDataOfItsOwnIsKept) {
    WriteFile(work_ / "cg.qda", "developer's build");
    EXPECT_FALSE(Enter());
    EXPECT_EQ(fs::current_path(), work_);
    EXPECT_FALSE(fs::exists(root_ / "home"));
}

TEST_F(UserFolderTest, WithoutInstalledDataNothingIsMade) {
    fs::remove(inst_ / "cg.qda");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Enter());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(fs::current_path(), work_);
    EXPECT_FALSE(fs::exists(root_ / "home"));
}

// An earlier `make run` linked the player's folder to a build tree: with no
// data beside the program the game plays there, and says where it looked
// only when even that is gone.
TEST_F(UserFolderTest, WithoutInstalledDataThePlayersLinkedFolderIsUsed) {
    const fs::path folder = root_ / "home/.local/share/vantorel";
    fs::create_directories(folder);
    fs::create_symlink(inst_ / "cg.qda", folder / "cg.qda");
    const std::string none = (root_ / "nowhere").string();
    EXPECT_EQ(vplat::FindGameData(none.c_str()), folder.string());
    ASSERT_TRUE(vplat::EnterPlayerFolder(none.c_str()));
    EXPECT_EQ(fs::current_path(), folder);
    EXPECT_EQ(fs::read_symlink(folder / "cg.qda"), inst_ / "cg.qda");  // left as it was

    fs::current_path(work_);
    fs::remove(folder / "cg.qda");
    EXPECT_EQ(vplat::FindGameData(none.c_str()), "");
    const std::string line = vplat::NoGameDataLine(none.c_str());
    EXPECT_EQ(line.rfind("no game data (cg.qda, wave/, music.mid) in " + work_.string() + ", ", 0), 0u) << line;
    EXPECT_NE(line.find(", " + none + " or " + folder.string()), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

// Where the folder goes for each XDG_DATA_HOME: relative or empty values
// are not usable base directories and fall back to the home folder.
TEST_F(UserFolderTest, FolderFollowsXdgDataHomeElseHome) {
    const fs::path fallback = root_ / "home/.local/share/vantorel";
    const struct {
        std::optional<std::string> xdg;
        fs::path expected;
    } cases[] = {
        {std::nullopt, fallback},
        {"", fallback},
        {"relative/data", fallback},
        {(root_ / "xdg").string(), root_ / "xdg/vantorel"},
    };
    for (const auto& c : cases) {
        fs::current_path(work_);
        Restore("XDG_DATA_HOME", c.xdg);
        EXPECT_TRUE(Enter()) << c.xdg.value_or("(unset)");
        EXPECT_EQ(fs::current_path(), c.expected) << c.xdg.value_or("(unset)");
    }
    EXPECT_FALSE(fs::exists(work_ / "relative"));
}

// After a reinstall elsewhere the links follow the new data; the scores and
// anything the player put there in place of a link stay as they are.
TEST_F(UserFolderTest, LaterStartRepointsLinksAndLeavesScoresAlone) {
    const fs::path folder = root_ / "home/.local/share/vantorel";
    const std::string scores = "12345\r\n-7\r\n";
    WriteFile(folder / "ranking.txt", scores);
    WriteFile(root_ / "old/cg.qda", "old sheets");
    fs::create_symlink(root_ / "old/cg.qda", folder / "cg.qda");
    WriteFile(folder / "wave/own.wav", "player's own");
    chmod(folder.c_str(), 0755);

    ASSERT_TRUE(Enter());
    EXPECT_EQ(fs::read_symlink(folder / "cg.qda"), inst_ / "cg.qda");
    EXPECT_EQ(fs::read_symlink(folder / "music.mid"), inst_ / "music.mid");
    EXPECT_FALSE(fs::is_symlink(folder / "wave"));
    EXPECT_EQ(ReadFile(folder / "wave/own.wav"), "player's own");
    EXPECT_EQ(ReadFile(folder / "ranking.txt"), scores);
    EXPECT_EQ(Mode(folder), 0755);  // an existing folder keeps the player's choice

    fs::current_path(work_);
    ASSERT_TRUE(Enter());  // nothing to refresh the second time
    EXPECT_EQ(fs::read_symlink(folder / "cg.qda"), inst_ / "cg.qda");
    EXPECT_EQ(ReadFile(folder / "ranking.txt"), scores);
    for (const auto& entry : fs::directory_iterator(folder))  // no stray temporary links
        EXPECT_TRUE(entry.path().filename().string().find(".new") == std::string::npos)
            << entry.path();
}

TEST_F(UserFolderTest, MissingOptionalMusicIsNotLinked) {
    fs::remove(inst_ / "music.mid");
    ASSERT_TRUE(Enter());
    EXPECT_TRUE(fs::is_symlink("cg.qda"));
    EXPECT_FALSE(fs::exists(fs::symlink_status("music.mid")));
}

// A folder that cannot be made or used: the game plays from the installed
// data with the scores in memory, writes nothing anywhere and says so in
// one line.  Each case runs in a child process, since the session that
// writes nothing lasts as long as the process.
TEST_F(UserFolderTest, UnusableFolderPlaysFromTheDataAndWritesNothing) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& root)> spoil;
        std::string problem;  // a regular expression
    } cases[] = {
        {"XDG_DATA_HOME is a file",
         [](const fs::path& root) {
             WriteFile(root / "blocker", "a file where a folder should be");
             setenv("XDG_DATA_HOME", (root / "blocker").c_str(), 1);
         },
         "cannot (create|use) " + (root_ / "blocker").string() + ".*"},
        {"the folder itself is a file",
         [](const fs::path& root) { WriteFile(root / "home/.local/share/vantorel", "scores?"); },
         "cannot use " + (root_ / "home/.local/share/vantorel").string() + " \\(Not a directory\\)"},
        {"a folder on the way is a file",
         [](const fs::path& root) { WriteFile(root / "home/.local", "not a folder"); },
         "cannot create " + (root_ / "home/.local/share").string() + " \\(Not a directory\\)"},
    };
    const fs::path data = fs::canonical(inst_);
    for (const Case& c : cases) {
        fs::remove_all(root_ / "home");
        fs::remove(root_ / "blocker");
        EXPECT_EXIT(
            {
                c.spoil(root_);
                bool ok = Enter() && fs::current_path() == data && vplat::NoWriteSessionReason();
                char why[512] = "";
                ok = ok && !vplat::ReplaceFileAtomically("ranking.txt", "1\r\n", 3, why, sizeof why);
                ok = ok && std::string(why).find("no file is written") != std::string::npos;
                ok = ok && fs::is_empty(work_) && !fs::exists(data / "ranking.txt");
                std::fflush(stderr);
                std::_Exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0),
            "^vantorel: scores cannot be kept: " + c.problem + "; playing from " + data.string() +
                " with the scores in memory only\n$")
            << c.what;
    }
}

}  // namespace
