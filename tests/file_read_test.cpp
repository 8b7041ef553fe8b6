// The checked reader: whatever stands under a file's name, it returns at
// once with the whole file, or says whether the file is missing, refused or
// unreadable, and why.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "os/FileRead.h"

namespace {

namespace fs = std::filesystem;
using vplat::FileKind;
using vplat::ReadStatus;

// Each test starts with a folder holding one sample of many kinds of name (plain file, pipe,
// links, loops, oversized files) and deletes it afterwards, so a test may change the folder
// freely.
class FileReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps two test programs running at once apart. Tests inside one process
        // share the name, which is why whatever stands there is removed before the folder is
        // built.
        dir_ = fs::temp_directory_path() / ("vantorel-fileread-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "folder");
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file. No newline is written, so the size is exactly 12.
        std::ofstream(dir_ / "plain") << "twelve bytes";
        std::ofstream(dir_ / "empty");
        // Opening a pipe for reading normally waits until somebody opens it for writing. Nobody
        // does here, so a reader that opened it plainly would hang.
        ASSERT_EQ(mkfifo((dir_ / "pipe").c_str(), 0600), 0);
        fs::create_symlink(dir_ / "plain", dir_ / "link");
        fs::create_symlink(dir_ / "nowhere", dir_ / "dangling");
        // Creating a symbolic link does not look at its target, so loop-a can point to loop-b
        // before that exists.
        fs::create_symlink(dir_ / "loop-b", dir_ / "loop-a");
        fs::create_symlink(dir_ / "loop-a", dir_ / "loop-b");
        // Sparse: the ranking's bound and one byte past it.
        Sized("at-bound", vplat::MaxFileSize(FileKind::Ranking));
        Sized("past-bound", vplat::MaxFileSize(FileKind::Ranking) + 1);
        // 300 shifted left by 20 is 314572800 bytes, the number spelled out in the expected reason
        // for "huge".
        Sized("huge", 300u << 20);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // The file has to exist before it can be resized, so the stream first creates it empty.
    // Growing it then fills it with zero bytes that need not take up disk space.
    void Sized(const char* name, uintmax_t size) {
        std::ofstream(dir_ / name);
        fs::resize_file(dir_ / name, size);
    }
    std::string P(const char* name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

TEST_F(FileReadTest, EveryKindOfNameGivesItsStatusAndReasonAtOnce) {
    const std::string ranking = std::to_string(vplat::MaxFileSize(FileKind::Ranking));
    // `reason` is compared whole, not searched for, and `bytes` is the size of the returned data,
    // which is 0 in each row that does not end in Read.
    struct Case {
        std::string path;
        FileKind kind;
        ReadStatus status;
        std::string reason;
        size_t bytes;
    } cases[] = {
        {P("plain"), FileKind::Ranking, ReadStatus::Read, "", 12},
        {P("empty"), FileKind::Ranking, ReadStatus::Read, "", 0},
        {P("link"), FileKind::Wave, ReadStatus::Read, "", 12},
        {P("at-bound"), FileKind::Ranking, ReadStatus::Read, "", vplat::MaxFileSize(FileKind::Ranking)},
        {P("absent"), FileKind::Archive, ReadStatus::Missing, "cannot open: No such file or directory", 0},
        {P("no-folder/x"), FileKind::Wave, ReadStatus::Missing, "cannot open: No such file or directory", 0},
        {P("plain/x"), FileKind::Wave, ReadStatus::Missing, "cannot open: Not a directory", 0},
        {P("dangling"), FileKind::Tune, ReadStatus::Missing, "cannot open: No such file or directory", 0},
        {P("folder"), FileKind::Archive, ReadStatus::Refused, "not a regular file (a folder)", 0},
        {P("pipe"), FileKind::Wave, ReadStatus::Refused, "not a regular file (a named pipe)", 0},
        {"/dev/zero", FileKind::Tune, ReadStatus::Refused, "not a regular file (a character device)", 0},
        {P("loop-a"), FileKind::Settings, ReadStatus::Refused, "a loop of symbolic links", 0},
        {P("past-bound"), FileKind::Ranking, ReadStatus::Refused,
         "too large (" + std::to_string(vplat::MaxFileSize(FileKind::Ranking) + 1) + " bytes; at most " +
             ranking + " for the ranking)", 0},
        {P("huge"), FileKind::Archive, ReadStatus::Refused,
         "too large (314572800 bytes; at most 67108864 for the graphics archive)", 0},
        // A regular file whose read fails (EIO at address 0), even for root.
        {"/proc/self/mem", FileKind::Replay, ReadStatus::Unreadable, "cannot read: Input/output error", 0},
    };
    for (const Case& c : cases) {
        // The steady clock cannot jump when the system time is set, so the measured span is real
        // waiting time.
        const auto start = std::chrono::steady_clock::now();
        const vplat::FileContents got = vplat::ReadWholeFile(c.path, c.kind);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(got.status, c.status) << c.path << ": " << got.reason;
        EXPECT_EQ(got.reason, c.reason) << c.path;
        EXPECT_EQ(got.bytes.size(), c.bytes) << c.path;
        EXPECT_EQ(got.fullPath, c.path);
        // The failure text is the full path, a colon, a space and the reason. For rows that read
        // well the reason is empty, so the text ends after the colon and space.
        EXPECT_EQ(vplat::FailureText(got), c.path + ": " + c.reason);
        EXPECT_LT(took, std::chrono::seconds(1)) << c.path << " kept the reader waiting";
        // The look without a read agrees, except on what only a read finds.
        if (c.status != ReadStatus::Unreadable) {
            EXPECT_EQ(vplat::CheckFile(c.path, c.kind).status, c.status) << c.path;
        }
    }
    // The table compares sizes alone; this checks that the bytes themselves come back unchanged.
    const std::vector<uint8_t> plain = vplat::ReadWholeFile(P("plain"), FileKind::Ranking).bytes;
    EXPECT_EQ(std::string(plain.begin(), plain.end()), "twelve bytes");
}

TEST_F(FileReadTest, RelativeNamesAreReportedInFull) {
    const fs::path before = fs::current_path();
    // The working directory belongs to the whole process, so it is put back before the checks and
    // later tests are not affected.
    fs::current_path(dir_);
    const vplat::FileContents got = vplat::ReadWholeFile("folder", FileKind::Archive);
    fs::current_path(before);
    EXPECT_EQ(got.fullPath, P("folder"));
    // A name that is already absolute comes back as it was, without having to exist.
    EXPECT_EQ(vplat::FullPath("/abs/name"), "/abs/name");
}

TEST_F(FileReadTest, StartUpCheckTellsARefusalInOneLineAndAMissingFileNotAtAll) {
    struct Case {
        std::string path;
        bool present;
        std::string line;
    } cases[] = {
        {P("plain"), true, ""},
        {P("absent"), false, ""},
        {P("pipe"), false, "vantorel: " + P("pipe") + ": not a regular file (a named pipe); no music\n"},
        {P("loop-a"), false, "vantorel: " + P("loop-a") + ": a loop of symbolic links; no music\n"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(vplat::DataFilePresent(c.path.c_str(), FileKind::Tune, "no music"), c.present) << c.path;
        // The captured text is compared whole, newline included, so a second line or any output
        // for a missing file fails the test.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
    }
}

}  // namespace
