// vantorel-qda: lists, extracts and packs graphics archives (docs/qda-format.md).
//
// Exit status 0 on success, 1 with a one-line reason on standard error when
// the work fails, 2 with the usage on a bad command line.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "QDArchive.h"

namespace {

using vplat::QDEntry;
using Blobs = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

int Usage() {
    std::fprintf(stderr,
                 "usage: vantorel-qda list ARCHIVE\n"
                 "       vantorel-qda extract ARCHIVE DIR [NAME...]\n"
                 "       vantorel-qda pack ARCHIVE FILE...\n");
    return 2;
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "vantorel-qda: %s\n", why.c_str());
    return 1;
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Writes a file through a temporary beside it and a rename, so that readers
// never see half a file and an existing link at `path` is replaced, not followed.
bool WriteReplacing(const std::string& path, const std::vector<uint8_t>& bytes, std::string& why) {
    std::string temp = path + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        why = "cannot create " + temp + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = "cannot write " + temp + ": " + std::strerror(errno);
            close(fd);
            unlink(temp.c_str());
            return false;
        }
        done += size_t(n);
    }
    // mkstemp makes the file private; give it the usual permissions.
    fchmod(fd, 0644);
    if (close(fd) != 0 || std::rename(temp.c_str(), path.c_str()) != 0) {
        why = "cannot write " + path + ": " + std::strerror(errno);
        unlink(temp.c_str());
        return false;
    }
    return true;
}

bool LoadArchive(const std::string& path, std::vector<uint8_t>& bytes,
                 std::vector<QDEntry>& entries, std::string& why) {
    if (!vplat::ReadWholeFile(path, bytes, why) || !vplat::ParseQDArchive(bytes, entries, why)) {
        why = path + ": " + why;
        return false;
    }
    return true;
}

int List(const std::string& archive) {
    std::vector<uint8_t> bytes;
    std::vector<QDEntry> entries;
    std::string why;
    if (!LoadArchive(archive, bytes, entries, why)) return Fail(why);
    for (const QDEntry& e : entries) std::printf("%s %u\n", e.name.c_str(), unsigned(e.size));
    return 0;
}

// The entries to extract: the named ones, or all; a name that occurs twice
// is taken once, from its first entry, as a reader would.
bool SelectEntries(const std::vector<QDEntry>& entries, const std::vector<std::string>& names,
                   std::vector<const QDEntry*>& chosen, std::string& why) {
    auto first = [&](const std::string& name) -> const QDEntry* {
        for (const QDEntry& e : entries)
            if (SameNameIgnoringCase(e.name, name)) return &e;
        return nullptr;
    };
    if (names.empty()) {
        for (const QDEntry& e : entries)
            if (first(e.name) == &e) chosen.push_back(&e);
        return true;
    }
    for (const std::string& name : names) {
        const QDEntry* e = first(name);
        if (!e) {
            why = "no entry named " + name;
            return false;
        }
        chosen.push_back(e);
    }
    return true;
}

int Extract(const std::string& archive, const std::string& dir,
            const std::vector<std::string>& names) {
    std::vector<uint8_t> bytes;
    std::vector<QDEntry> entries;
    std::vector<const QDEntry*> chosen;
    std::string why;
    if (!LoadArchive(archive, bytes, entries, why)) return Fail(why);
    if (!SelectEntries(entries, names, chosen, why)) return Fail(archive + ": " + why);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return Fail("cannot create " + dir + ": " + ec.message());
    for (const QDEntry* e : chosen) {
        // The parser already refuses such names; the tool checks again
        // because this is where a bad name would do harm.
        if (e->name.find_first_of("/\\") != std::string::npos || e->name == "." || e->name == "..")
            return Fail("refusing entry name " + e->name);
        std::vector<uint8_t> data(bytes.begin() + e->offset, bytes.begin() + e->offset + e->size);
        if (!WriteReplacing(dir + "/" + e->name, data, why)) return Fail(why);
    }
    return 0;
}

// A name can be stored exactly when a one-entry archive of it parses.
bool StorableName(const std::string& name) {
    std::vector<uint8_t> image = vplat::BuildQDArchive({{name, {}}});
    std::vector<QDEntry> entries;
    std::string why;
    return !image.empty() && vplat::ParseQDArchive(image, entries, why);
}

int Pack(const std::string& archive, const std::vector<std::string>& files) {
    Blobs blobs;
    std::string why;
    for (const std::string& file : files) {
        std::string name = std::filesystem::path(file).filename().string();
        if (!StorableName(name))
            return Fail(file + ": name cannot be stored (1 to 255 printable characters, no / or \\)");
        for (const auto& b : blobs)
            if (SameNameIgnoringCase(b.first, name)) return Fail("two files named " + name);
        std::vector<uint8_t> data;
        if (!vplat::ReadWholeFile(file, data, why)) return Fail(file + ": " + why);
        blobs.emplace_back(name, std::move(data));
    }
    std::vector<uint8_t> image = vplat::BuildQDArchive(blobs);
    if (image.empty()) return Fail("too many files or too much data for one archive");
    if (!WriteReplacing(archive, image, why)) return Fail(why);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();
    const std::string& command = args[0];
    if (command == "list" && args.size() == 2) return List(args[1]);
    if (command == "extract" && args.size() >= 3)
        return Extract(args[1], args[2], {args.begin() + 3, args.end()});
    if (command == "pack" && args.size() >= 3) return Pack(args[1], {args.begin() + 2, args.end()});
    return Usage();
}
