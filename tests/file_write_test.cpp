// Whole-or-nothing file writes: replacing through links, keeping modes,
// failures that leave the old file and no temporary behind, concurrent
// writers that never collide, new files that never replace anything.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "os/FileWrite.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace {

// Names in `folder`, sorted, so a stray temporary file shows in a failure.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    // The directory iterator gives names in no particular order, so they are sorted before being
    // compared with a written-out list.
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t ModeOf(const fs::path& path) {
    struct stat st;
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file-type bits and keeps the permissions together with the set-user,
    // set-group and sticky bits.
    return st.st_mode & 07777;
}

// Gives each test a new folder under /tmp. `Replace` and `Create` share the buffer `why_`, so it
// holds the reason from whichever of them ran last.
class FileWrite : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so this must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/vantorel-write-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    bool Replace(const fs::path& path, const std::string& text) {
        // Emptied first, so that a message printed after a failure cannot be left over from an
        // earlier call.
        why_[0] = '\0';
        return vplat::ReplaceFileAtomically(path.c_str(), text.data(), text.size(), why_,
                                            sizeof why_);
    }
    vplat::NewFile Create(const fs::path& path, const std::string& text) {
        why_[0] = '\0';
        return vplat::CreateNewFile(path.c_str(), text.data(), text.size(), why_, sizeof why_);
    }

    fs::path dir_;
    char why_[512];
};

TEST_F(FileWrite, ReplaceCreatesAndReplacesAWholeFileAndLeavesNoTemporary) {
    const fs::path file = dir_ / "a.txt";
    ASSERT_TRUE(Replace(file, "first")) << why_;
    EXPECT_EQ(ReadFile(file), "first");
    // The umask can only be read by setting it, so it is set to 0 and put straight back. With a
    // mask of 022, for example, the new file must have mode 0644.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(ModeOf(file), 0666 & ~mask) << "a new file gets the usual mode, not mkstemp's 0600";

    // Owner read and write give 0600 and group read adds 040, hence the 0640 expected after the
    // replacement.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(Replace(file, std::string(100000, 'x'))) << why_;
    EXPECT_EQ(ReadFile(file), std::string(100000, 'x'));
    EXPECT_EQ(ModeOf(file), 0640u) << "a replaced file keeps its mode";
    // Going from 100000 bytes to none shows that no tail of the longer old text survives.
    ASSERT_TRUE(Replace(file, "")) << why_;
    EXPECT_EQ(ReadFile(file), "");
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"a.txt"});
}

// Each case: how the path is linked to the file that must receive the bytes.
TEST_F(FileWrite, ReplaceWritesThroughLinksAndKeepsThem) {
    fs::create_directories(dir_ / "synced" / "deep");
    // A null `link` means the link holds the absolute path of `target`. A relative one is resolved
    // from the folder in which the link lies, which is `dir_`.
    struct Case {
        const char* name;
        const char* link;     // what the link in dir_ holds
        fs::path target;      // where the bytes must land
        bool targetExists;
    } cases[] = {
        {"relative link into another folder", "synced/r1.txt", dir_ / "synced" / "r1.txt", true},
        {"absolute link", nullptr, dir_ / "synced" / "r2.txt", true},
        {"link to a link", "hop", dir_ / "synced" / "deep" / "r3.txt", true},
        {"dangling link", "synced/new.txt", dir_ / "synced" / "new.txt", false},
    };
    // The third case goes through two links: link-r3.txt holds "hop", and "hop" holds
    // synced/deep/r3.txt.
    fs::create_symlink("synced/deep/r3.txt", dir_ / "hop");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dangling case skips this, so there the replacement itself has to create the file the
        // link points to.
        if (c.targetExists) WriteFile(c.target, "old");
        const fs::path link = dir_ / (std::string("link-") + c.target.filename().string());
        fs::create_symlink(c.link ? fs::path(c.link) : c.target, link);
        ASSERT_TRUE(Replace(link, "new")) << why_;
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(ReadFile(c.target), "new");
        char target[4096];
        // `FollowLinks` is checked after the replacement because `fs::equivalent` compares
        // existing files, and the dangling link's target exists only from then on.
        ASSERT_TRUE(vplat::FollowLinks(link.c_str(), target, sizeof target, why_, sizeof why_));
        EXPECT_TRUE(fs::equivalent(fs::path(target), c.target)) << target;
    }
    // The temporary must be gone from the folder of the target as well, not just from the folder
    // of the link. r3.txt is absent here because it lies one level down, in "deep".
    EXPECT_EQ(Names(dir_ / "synced"),
              (std::vector<std::string>{"deep", "new.txt", "r1.txt", "r2.txt"}));
}

TEST_F(FileWrite, ReplaceRefusesALinkLoopAMissingFolderAndAFolderInTheWay) {
    fs::create_symlink("b", dir_ / "a");
    fs::create_symlink("a", dir_ / "b");
    // Each of the two links names the other, so following them never reaches a file.
    EXPECT_FALSE(Replace(dir_ / "a", "x"));
    EXPECT_NE(std::string(why_).find("cannot follow the link"), std::string::npos) << why_;
    EXPECT_NE(std::string(why_).find("Too many levels of symbolic links"), std::string::npos) << why_;

    // A plain file used as a folder stops the replacement at its first step, creating the
    // temporary.
    WriteFile(dir_ / "plain", "p");
    EXPECT_FALSE(Replace(dir_ / "plain" / "x", "x"));
    EXPECT_NE(std::string(why_).find("cannot create a temporary file in " + (dir_ / "plain").string() +
                                     " (Not a directory)"),
              std::string::npos)
        << why_;
    // A folder at the target name is noticed only at the last step, the rename, when the temporary
    // already exists. The listing at the end shows that it was cleaned up.
    fs::create_directory(dir_ / "folder");
    EXPECT_FALSE(Replace(dir_ / "folder", "x"));
    EXPECT_NE(std::string(why_).find("cannot rename a temporary file to " + (dir_ / "folder").string()),
              std::string::npos)
        << why_;
    EXPECT_NE(std::string(why_).find("(Is a directory)"), std::string::npos) << why_;
    EXPECT_EQ(Names(dir_), (std::vector<std::string>{"a", "b", "folder", "plain"}));
}

// A file-size limit makes the write itself fail part way, as a full disk does.
TEST_F(FileWrite, AWriteThatFailsKeepsTheOldFileAndRemovesTheTemporary) {
    const fs::path file = dir_ / "ranking.txt";
    WriteFile(file, "old tables");
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered. An ordinary process cannot raise its hard limit again, so
    // touching that would make the restore below fail.
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    // By default SIGXFSZ ends the process. Ignored, it lets the write return the error "File too
    // large" instead.
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // 10000 bytes against a limit of 4096 leave room for a first part and then fail. Both calls
    // run before any check, because the limit would also hit files the test program itself writes
    // to.
    const bool replaced = Replace(file, std::string(10000, 'n'));
    const vplat::NewFile created = Create(dir_ / "shot.png", std::string(10000, 'n'));
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(replaced);
    EXPECT_EQ(created, vplat::NewFile::Failed);
    // `Create` ran last and cleared the buffer, so this reason is the one from the new file, not
    // from the replacement.
    EXPECT_NE(std::string(why_).find("cannot write a temporary file in " + dir_.string()),
              std::string::npos)
        << why_;
    EXPECT_NE(std::string(why_).find("(File too large)"), std::string::npos) << why_;
    EXPECT_EQ(ReadFile(file), "old tables");
    // Neither a temporary nor a partly written shot.png may remain.
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"ranking.txt"});
}

// Many writers of one name at once: every replace succeeds (no shared
// temporary name to lose in a rename), and the file is one writer's whole text.
TEST_F(FileWrite, ConcurrentReplacesNeverCollide) {
    const fs::path file = dir_ / "ranking.txt";
    constexpr int Writers = 8, Rounds = 40;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < Writers; ++w)
        threads.emplace_back([&, w] {
            // The length names the writer: writer 3 writes 1003 times the letter 'd'. The check
            // after the join relies on this to recognise a mixed file.
            const std::string text(1000 + w, static_cast<char>('a' + w));
            // Each thread has its own buffer, since the fixture's `why_` would be written by all
            // of them at once.
            char why[512];
            for (int r = 0; r < Rounds; ++r)
                if (!vplat::ReplaceFileAtomically(file.c_str(), text.data(), text.size(), why,
                                                  sizeof why))
                    failures++;
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
    const std::string text = ReadFile(file);
    // Stops the test if the file is too short; otherwise the subtraction below would wrap round to
    // a huge number.
    ASSERT_GE(text.size(), 1000u);
    // Which writer comes last is left open. With 1005 bytes, for example, the whole text must
    // consist of 'f', the letter of writer 5.
    EXPECT_EQ(text, std::string(text.size(), static_cast<char>('a' + (text.size() - 1000))));
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"ranking.txt"});
}

TEST_F(FileWrite, CreateNewFileNeverReplacesAnything) {
    WriteFile(dir_ / "taken.png", "player's picture");
    fs::create_directory(dir_ / "folder.png");
    // A dangling link occupies the name although opening it finds nothing. Creating through it
    // would make the file "nowhere", which is looked for below.
    fs::create_symlink("nowhere", dir_ / "dangling.png");
    EXPECT_EQ(Create(dir_ / "new.png", "picture"), vplat::NewFile::Written) << why_;
    EXPECT_EQ(ReadFile(dir_ / "new.png"), "picture");
    // The list ends with new.png, written just above, so a name is also taken when the function
    // itself created the file.
    for (const char* name : {"taken.png", "folder.png", "dangling.png", "new.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Create(dir_ / name, "other"), vplat::NewFile::NameTaken);
    }
    EXPECT_EQ(ReadFile(dir_ / "taken.png"), "player's picture");
    EXPECT_EQ(ReadFile(dir_ / "new.png"), "picture");
    EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
    // A missing folder is reported as a failure and not as a taken name, so a caller can tell that
    // trying another name there will not help.
    EXPECT_EQ(Create(dir_ / "missing" / "x.png", "x"), vplat::NewFile::Failed);
    EXPECT_NE(std::string(why_).find("(No such file or directory)"), std::string::npos) << why_;
    EXPECT_EQ(Names(dir_), (std::vector<std::string>{"dangling.png", "folder.png", "new.png",
                                                      "taken.png"}));
}

TEST_F(FileWrite, ConcurrentCreatesOfOneNameLeaveExactlyOneWinner) {
    const fs::path file = dir_ / "replay.txt";
    constexpr int Writers = 8;
    std::atomic<int> written{0}, taken{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < Writers; ++w)
        threads.emplace_back([&, w] {
            const std::string text(5000, static_cast<char>('a' + w));
            char why[512];
            const vplat::NewFile r =
                vplat::CreateNewFile(file.c_str(), text.data(), text.size(), why, sizeof why);
            if (r == vplat::NewFile::Written) written++;
            if (r == vplat::NewFile::NameTaken) taken++;
        });
    for (std::thread& t : threads) t.join();
    // One winner and seven taken names account for all eight writers, so none of them may have
    // ended in Failed.
    EXPECT_EQ(written.load(), 1);
    EXPECT_EQ(taken.load(), Writers - 1);
    const std::string text = ReadFile(file);
    // This must hold before `text[0]` is used. Together with the next line it shows that the
    // winner's text is complete and unmixed.
    ASSERT_EQ(text.size(), 5000u);
    EXPECT_EQ(text, std::string(5000, text[0]));
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"replay.txt"});
}

TEST_F(FileWrite, LeftoverTemporariesOfOneNameAreRemovedAndNothingElse) {
    // A leftover is the exact file name, ".tmp-" and six more characters. "Ab12Cd" and "zzzzzz"
    // fit; "short" has five and "toolong1" eight, and the other names differ before the suffix.
    // That gives the count of 2.
    for (const char* name : {"ranking.txt", "ranking.txt.tmp-Ab12Cd", "ranking.txt.tmp-zzzzzz",
                             "ranking.txt.tmp-short", "ranking.txt.tmp-toolong1", "other.tmp-Ab12Cd",
                             "ranking.txt.broken"})
        WriteFile(dir_ / name, name);
    EXPECT_EQ(vplat::RemoveLeftoverTemporaries((dir_ / "ranking.txt").c_str()), 2);
    EXPECT_EQ(Names(dir_), (std::vector<std::string>{"other.tmp-Ab12Cd", "ranking.txt",
                                                      "ranking.txt.broken", "ranking.txt.tmp-short",
                                                      "ranking.txt.tmp-toolong1"}));
}

TEST_F(FileWrite, MoveAsideTakesTheFirstFreeName) {
    const fs::path file = dir_ / "ranking.txt";
    WriteFile(dir_ / "ranking.txt.broken", "earlier");
    char keptAs[4096];
    // The plain ".broken" name is occupied from the start, so the first move gets ".1". That file
    // stays, so the second move has to go on to ".2".
    for (const char* expected : {"ranking.txt.broken.1", "ranking.txt.broken.2"}) {
        WriteFile(file, expected);
        ASSERT_TRUE(vplat::MoveAside(file.c_str(), "broken", keptAs, sizeof keptAs, why_, sizeof why_))
            << why_;
        EXPECT_EQ(fs::path(keptAs), dir_ / expected);
        EXPECT_EQ(ReadFile(dir_ / expected), expected);
        EXPECT_FALSE(fs::exists(file));
    }
    EXPECT_EQ(ReadFile(dir_ / "ranking.txt.broken"), "earlier");
    // The last move took the file away, so there is nothing left to move and the call must fail
    // instead of reporting a name.
    EXPECT_FALSE(vplat::MoveAside(file.c_str(), "broken", keptAs, sizeof keptAs, why_, sizeof why_));
    EXPECT_NE(std::string(why_).find("(No such file or directory)"), std::string::npos) << why_;
}

}  // namespace
