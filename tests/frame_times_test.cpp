// Where the frame-time log may go: a new file, or beside a regular file it
// never replaces; never into a device, a pipe or a folder, and never a
// numbered neighbour beside one of those.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "FrameTimes.h"
#include "HostOptions.h"

namespace {

TEST(FrameTimes, OnlyARegularFileOrANewOneIsWritten) {
    char dir[] = "/tmp/vantorel-frametimes.XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string folder = dir, fifo = folder + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path, line;
    } cases[] = {
        {"/dev/full", "vantorel: the frame times are lost: /dev/full is not a regular file\n"},
        {"/dev/null", "vantorel: the frame times are lost: /dev/null is not a regular file\n"},
        {fifo, "vantorel: the frame times are lost: " + fifo + " is not a regular file\n"},
        {folder, "vantorel: the frame times are lost: " + folder + " is not a regular file\n"},
    };
    for (const Case& c : cases) {
        vplat::Options().frameTimesPath = c.path;
        testing::internal::CaptureStderr();
        vplat::SaveFrameTimes();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        EXPECT_NE(access((c.path + ".1").c_str(), F_OK), 0) << c.path << ".1 was made";
    }
    vplat::Options().frameTimesPath.clear();
    std::system(("rm -rf " + folder).c_str());
}

}  // namespace
