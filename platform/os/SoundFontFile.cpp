// Whether a file is a SoundFont the synthesiser can use: the file's chunk
// headers (a few dozen bytes) are read to see that it is a whole SoundFont 2
// file with its preset tables, of a size the synthesiser can load.  The
// synthesiser itself takes a file it cannot use without a word and plays
// nothing.
#include "SoundFontFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace vplat {

namespace {

// The synthesiser loads every sample into memory at each start of the
// tune; the largest General MIDI fonts the distributions ship are a few
// hundred megabytes.
constexpr int64_t MaxSoundFontBytes = int64_t(1) << 30;

// The preset, instrument and sample tables a SoundFont's pdta list holds.
constexpr const char* PresetTables[] = {"phdr", "pbag", "pmod", "pgen", "inst",
                                        "ibag", "imod", "igen", "shdr"};
constexpr uint32_t PresetHeaderBytes = 38;  // one phdr record

struct Chunk {
    char id[4];
    uint32_t size;
};

class FontFile {
public:
    explicit FontFile(int fd, int64_t size) : fd_(fd), size_(size) {}
    // The chunk header at `at`; false past the end.
    bool ChunkAt(int64_t at, Chunk& c) const {
        unsigned char b[8];
        if (at < 0 || at + 8 > size_ || pread(fd_, b, 8, at) != 8) return false;
        std::memcpy(c.id, b, 4);
        c.size = uint32_t(b[4]) | uint32_t(b[5]) << 8 | uint32_t(b[6]) << 16 | uint32_t(b[7]) << 24;
        return true;
    }
    bool FourCcAt(int64_t at, const char* want) const {
        char b[4];
        return at + 4 <= size_ && pread(fd_, b, 4, at) == 4 && std::memcmp(b, want, 4) == 0;
    }

private:
    int fd_;
    int64_t size_;
};

bool Is(const Chunk& c, const char* id) { return std::memcmp(c.id, id, 4) == 0; }

// Empty when the pdta list that starts at `at` (its chunk header) holds
// every table, else what is wrong.
std::string CheckPresets(const FontFile& f, int64_t at, const Chunk& list) {
    const int64_t end = at + 8 + list.size;
    constexpr int Tables = int(sizeof PresetTables / sizeof PresetTables[0]);
    int found = 0;  // the tables come in this order
    for (int64_t p = at + 12; p + 8 <= end && found < Tables;) {
        Chunk c;
        if (!f.ChunkAt(p, c) || p + 8 + int64_t(c.size) > end) return "cut short in its preset tables";
        if (Is(c, PresetTables[found])) {
            if (found == 0 && c.size < 2 * PresetHeaderBytes) return "it holds no preset";
            ++found;
        }
        p += 8 + int64_t(c.size) + (c.size & 1);
    }
    return found == Tables ? "" : std::string("its preset tables lack ") + PresetTables[found];
}

// Empty when the open file is a whole SoundFont 2 file, else why not.
std::string CheckSoundFont(int fd, int64_t size) {
    const FontFile f(fd, size);
    Chunk riff;
    if (!f.ChunkAt(0, riff) || !Is(riff, "RIFF") || !f.FourCcAt(8, "sfbk")) return "not a SoundFont";
    const int64_t end = 8 + int64_t(riff.size);
    if (end > size)
        return "cut short (" + std::to_string(size) + " of " + std::to_string(end) + " bytes)";
    bool samples = false;
    for (int64_t at = 12; at + 8 <= end;) {
        Chunk c;
        if (!f.ChunkAt(at, c) || at + 8 + int64_t(c.size) > end) return "cut short in a chunk";
        if (Is(c, "LIST") && f.FourCcAt(at + 8, "sdta")) samples = true;
        if (Is(c, "LIST") && f.FourCcAt(at + 8, "pdta")) {
            if (!samples) return "its presets come before its samples";
            return CheckPresets(f, at, c);
        }
        at += 8 + int64_t(c.size) + (c.size & 1);
    }
    return samples ? "it has no preset tables" : "it has no samples";
}

}  // namespace

std::string UnusableSoundFont(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return std::strerror(errno);
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    if (st.st_size > MaxSoundFontBytes) return "larger than 1 GiB";
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::strerror(errno);
    std::string why = CheckSoundFont(fd, st.st_size);
    close(fd);
    return why;
}

}  // namespace vplat
