// The checked reader: a look at what stands under the name, then one open
// that cannot block, a second look at what was opened (the name may have
// been swapped in between), and a read to the end that never takes more
// than the bound allows.
#include "FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vplat {
namespace {

constexpr size_t KiB = 1024, MiB = 1024 * KiB;

struct KindLimit {
    const char* name;
    size_t maxBytes;
};

// Each bound is many times the largest sensible file of its kind, and far
// below what would hurt to hold in memory.
KindLimit Limit(FileKind kind) {
    switch (kind) {
    case FileKind::Archive: return {"the graphics archive", 64 * MiB};   // ours: about 330 KB
    case FileKind::Wave: return {"a sound effect", 16 * MiB};            // ours: under 100 KB each
    case FileKind::Tune: return {"the tune", 4 * MiB};                   // MIDI: tens of KB
    case FileKind::Ranking: return {"the ranking", 64 * KiB};            // 90 short lines
    case FileKind::Settings: return {"a settings file", 1 * MiB};
    case FileKind::Replay: return {"a replay", 64 * MiB};
    case FileKind::Mapping: return {"a controller mapping file", 4 * MiB};  // the big public list: 0.5 MB
    }
    return {"a file", 1 * MiB};
}

}  // namespace

size_t MaxFileSize(FileKind kind) { return Limit(kind).maxBytes; }

namespace {

const char* TypeName(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

FileContents Failure(FileContents file, ReadStatus status, std::string reason, int error = 0) {
    file.status = status;
    file.reason = std::move(reason);
    file.error = error;
    file.bytes.clear();
    return file;
}

// The outcome of a failed stat or open.
FileContents FromErrno(FileContents file, const char* step, int error) {
    if (error == ENOENT || error == ENOTDIR)
        return Failure(std::move(file), ReadStatus::Missing,
                       std::string(step) + ": " + std::strerror(error), error);
    if (error == ELOOP)
        return Failure(std::move(file), ReadStatus::Refused, "a loop of symbolic links", error);
    return Failure(std::move(file), ReadStatus::Unreadable,
                   std::string(step) + ": " + std::strerror(error), error);
}

std::string TooLarge(const std::string& size, FileKind kind) {
    const KindLimit limit = Limit(kind);
    return "too large (" + size + " bytes; at most " + std::to_string(limit.maxBytes) + " for " +
           limit.name + ")";
}

// Refuses what is not a regular file of at most the kind's bound.
bool Acceptable(const struct stat& st, FileKind kind, FileContents& file) {
    if (!S_ISREG(st.st_mode)) {
        file = Failure(std::move(file), ReadStatus::Refused,
                       std::string("not a regular file (") + TypeName(st.st_mode) + ")");
        return false;
    }
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > MaxFileSize(kind)) {
        file = Failure(std::move(file), ReadStatus::Refused,
                       TooLarge(std::to_string(st.st_size), kind));
        return false;
    }
    return true;
}

int OpenForReading(const char* path) {
    // O_NONBLOCK: should a pipe be put in place between the look and the
    // open, the open returns at once instead of waiting for a writer.
    int fd;
    do {
        fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Reads to the end, keeping at most `limit` + 1 bytes so that a file that
// grew past its bound after the look is still caught.
bool ReadToEnd(int fd, size_t sizeHint, size_t limit, std::vector<uint8_t>& out, int& error) {
    out.clear();
    out.reserve(sizeHint < limit ? sizeHint + 1 : limit + 1);
    uint8_t chunk[64 * KiB];
    while (out.size() <= limit) {
        const size_t want = std::min(sizeof chunk, limit + 1 - out.size());
        const ssize_t got = read(fd, chunk, want);
        if (got < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        if (got == 0) break;
        out.insert(out.end(), chunk, chunk + got);
    }
    return true;
}

}  // namespace

std::string FullPath(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char here[4096];
    if (!getcwd(here, sizeof here)) return path;
    std::string full(here);
    if (full != "/") full += '/';
    return full + path;
}

std::string FailureText(const FileContents& file) { return file.fullPath + ": " + file.reason; }

FileContents CheckFile(const std::string& path, FileKind kind) {
    FileContents file;
    file.fullPath = FullPath(path);
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        const int error = errno;
        return FromErrno(std::move(file), "cannot open", error);
    }
    if (!Acceptable(st, kind, file)) return file;
    file.status = ReadStatus::Read;
    return file;
}

bool DataFilePresent(const char* path, FileKind kind, const char* consequence) {
    const FileContents file = CheckFile(path, kind);
    if (file.status == ReadStatus::Read) return true;
    if (file.status != ReadStatus::Missing)
        std::fprintf(stderr, "vantorel: %s; %s\n", FailureText(file).c_str(), consequence);
    return false;
}

FileContents ReadWholeFile(const std::string& path, FileKind kind) {
    FileContents file = CheckFile(path, kind);
    if (file.status != ReadStatus::Read) return file;
    const int fd = OpenForReading(path.c_str());
    if (fd < 0) {
        const int error = errno;
        return FromErrno(std::move(file), "cannot open", error);
    }
    struct stat st = {};
    int error = 0;
    bool ok = true;
    if (fstat(fd, &st) != 0) {
        error = errno;
        file = FromErrno(std::move(file), "cannot read", error);
        ok = false;
    }
    ok = ok && Acceptable(st, kind, file);
    if (ok && !ReadToEnd(fd, static_cast<size_t>(st.st_size), MaxFileSize(kind), file.bytes, error)) {
        file = Failure(std::move(file), ReadStatus::Unreadable,
                       std::string("cannot read: ") + std::strerror(error), error);
        ok = false;
    }
    close(fd);
    if (!ok) return file;
    if (file.bytes.size() > MaxFileSize(kind))  // it grew while it was read
        return Failure(std::move(file), ReadStatus::Refused,
                       TooLarge("over " + std::to_string(MaxFileSize(kind)), kind));
    file.status = ReadStatus::Read;
    return file;
}

}  // namespace vplat
