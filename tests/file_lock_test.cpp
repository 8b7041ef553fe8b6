// The bounded lock: a second holder waits at most its given time and is
// told why; the lock is free again once released or its holder is gone;
// a lock file that cannot be made is a failure, not a wait.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "os/FileLock.h"

namespace fs = std::filesystem;

namespace {

class FileLock : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vantorel-lock-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        lock_ = (dir_ / "ranking.txt.lock").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    std::string lock_;
    char why_[512] = "";
};

TEST_F(FileLock, ASecondHolderWaitsItsTimeThenIsToldWhy) {
    vplat::ExclusiveFileLock first, second;
    ASSERT_EQ(first.Take(lock_.c_str(), 0, why_, sizeof why_), vplat::ExclusiveFileLock::Taken);
    EXPECT_TRUE(fs::exists(lock_));
    const auto begun = std::chrono::steady_clock::now();
    EXPECT_EQ(second.Take(lock_.c_str(), 100, why_, sizeof why_), vplat::ExclusiveFileLock::TimedOut);
    const auto waited = std::chrono::steady_clock::now() - begun;
    EXPECT_GE(waited, std::chrono::milliseconds(100));
    EXPECT_LT(waited, std::chrono::seconds(2));
    EXPECT_EQ(std::string(why_), "another session held the lock " + lock_ + " for over 100 ms");
    EXPECT_FALSE(second.Held());

    first.Release();
    EXPECT_EQ(second.Take(lock_.c_str(), 0, why_, sizeof why_), vplat::ExclusiveFileLock::Taken);
    EXPECT_TRUE(second.Held());
}

// A holder killed with the lock leaves it free: the kernel drops it.
TEST_F(FileLock, AHolderThatDiesLeavesTheLockFree) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        vplat::ExclusiveFileLock held;
        char why[256];
        if (held.Take(lock_.c_str(), 0, why, sizeof why) != vplat::ExclusiveFileLock::Taken) _exit(1);
        (void)!write(ready[1], "x", 1);
        pause();
        _exit(0);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    vplat::ExclusiveFileLock mine;
    EXPECT_EQ(mine.Take(lock_.c_str(), 20, why_, sizeof why_), vplat::ExclusiveFileLock::TimedOut);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(mine.Take(lock_.c_str(), 0, why_, sizeof why_), vplat::ExclusiveFileLock::Taken);
    close(ready[0]);
    close(ready[1]);
}

TEST_F(FileLock, ALockFileThatCannotBeMadeFailsAtOnce) {
    vplat::ExclusiveFileLock lock;
    const std::string missing = (dir_ / "gone" / "ranking.txt.lock").string();
    EXPECT_EQ(lock.Take(missing.c_str(), 3000, why_, sizeof why_), vplat::ExclusiveFileLock::Failed);
    EXPECT_EQ(std::string(why_),
              "cannot open the lock file " + missing + " (No such file or directory)");
    EXPECT_FALSE(lock.Held());
}

}  // namespace
