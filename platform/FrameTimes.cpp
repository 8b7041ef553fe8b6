// The frame-time log: a reserved table filled by the frame wait, written at
// exit as a new file.
#include "FrameTimes.h"

#include <cstdio>
#include <string>
#include <vector>

#include "os/FileStatus.h"
#include "os/FileWrite.h"
#include "HostOptions.h"

namespace vplat {

namespace {

struct Entry {
    uint32_t frame;
    uint64_t us;
};

// An hour of frames is reserved up front, so that a frame normally never
// allocates; a longer run grows the table now and then.
constexpr size_t ReservedFrames = 50 * 60 * 60;
constexpr int NamesTried = 1000;

std::vector<Entry> entries;
uint32_t waits = 0;
bool reserved = false;

}  // namespace

void RecordFrameTime(Clock& clock, uint32_t reading) {
    if (Options().frameTimesPath.empty()) return;
    if (!reserved) {
        entries.reserve(ReservedFrames);
        reserved = true;
    }
    uint64_t us = 0;
    if (!clock.Microseconds(us)) us = uint64_t(reading) * 1000;
    entries.push_back({waits++, us});
}

void SaveFrameTimes() {
    const std::string& path = Options().frameTimesPath;
    if (path.empty()) return;
    std::string text;
    text.reserve(entries.size() * 20);
    char line[48];
    for (const Entry& e : entries) {
        std::snprintf(line, sizeof line, "%u %llu\n", e.frame, static_cast<unsigned long long>(e.us));
        text += line;
    }
    // Only into a regular file or a new one: a device or a pipe named
    // here is no log, and its numbered neighbours must not appear beside it.
    if (const FileStamp stamp = StampOf(path.c_str()); stamp.exists && !stamp.regular) {
        std::fprintf(stderr, "vantorel: the frame times are lost: %s is not a regular file\n", path.c_str());
        return;
    }
    char why[512] = "";
    for (int n = 0; n < NamesTried; ++n) {
        const std::string name = n == 0 ? path : path + "." + std::to_string(n);
        switch (CreateNewFile(name.c_str(), text.data(), text.size(), why, sizeof why)) {
            case NewFile::Written:
                if (n > 0) std::fprintf(stderr, "vantorel: %s exists; frame times written to %s\n",
                                        path.c_str(), name.c_str());
                return;
            case NewFile::NameTaken: continue;
            case NewFile::Failed:
                std::fprintf(stderr, "vantorel: the frame times are lost: %s\n", why);
                return;
        }
    }
    std::fprintf(stderr, "vantorel: the frame times are lost: %s and %d names after it are taken\n",
                 path.c_str(), NamesTried - 1);
}

void ClearFrameTimes() {
    entries.clear();
    waits = 0;
}

}  // namespace vplat
