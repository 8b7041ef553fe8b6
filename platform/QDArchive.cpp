// The graphics archive: parsing, reading one entry, building an image.
//
// The archive comes from disk and may be damaged or hostile, so every
// length is checked against the bytes present before it is used, with the
// arithmetic done in 64 bits so that no sum can wrap.
#include "QDArchive.h"

#include <cstring>

#include "os/FileRead.h"

namespace vplat {
namespace {

constexpr uint32_t FormatVersion = 1;
constexpr uint32_t MaxEntries = 4096;
constexpr size_t HeaderSize = 12;
constexpr size_t MaxNameLength = 255;

uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// Names become file names when extracted, so anything that could leave the
// target folder ("/", "\", "." and "..") or confuse a listing (spaces,
// control codes) is refused.
bool ValidName(const std::string& name) {
    if (name.empty() || name.size() > MaxNameLength) return false;
    if (name == "." || name == "..") return false;
    for (unsigned char c : name) {
        if (c < 33 || c > 126 || c == '/' || c == '\\') return false;
    }
    return true;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

std::string EntryReason(size_t index, const char* what) {
    return "entry " + std::to_string(index) + " " + what;
}

// Reads the directory records; `dirEnd` receives the offset just past them.
bool ParseDirectory(const std::vector<uint8_t>& bytes, uint32_t count,
                    std::vector<QDEntry>& entries, size_t& dirEnd, std::string& why) {
    size_t at = HeaderSize;
    for (uint32_t i = 0; i < count; ++i) {
        if (at >= bytes.size()) {
            why = EntryReason(i, "lies past the end of the file (directory truncated)");
            return false;
        }
        size_t length = bytes[at];
        // A record is the length byte, the name and two 32-bit fields.
        if (bytes.size() - at < 1 + length + 8) {
            why = EntryReason(i, "lies past the end of the file (directory truncated)");
            return false;
        }
        QDEntry e;
        e.name.assign(reinterpret_cast<const char*>(&bytes[at + 1]), length);
        if (!ValidName(e.name)) {
            why = EntryReason(i, "has a bad name");
            return false;
        }
        e.offset = Get32(bytes, at + 1 + length);
        e.size = Get32(bytes, at + 1 + length + 4);
        entries.push_back(std::move(e));
        at += 1 + length + 8;
    }
    dirEnd = at;
    return true;
}

bool CheckData(const std::vector<QDEntry>& entries, size_t dirEnd, size_t fileSize,
               std::string& why) {
    for (size_t i = 0; i < entries.size(); ++i) {
        uint64_t begin = entries[i].offset;
        uint64_t end = begin + entries[i].size;   // 64-bit: cannot wrap
        if (begin < dirEnd) {
            why = EntryReason(i, "starts inside the directory");
            return false;
        }
        if (end > fileSize) {
            why = EntryReason(i, "runs past the end of the file");
            return false;
        }
    }
    return true;
}

}  // namespace

bool ParseQDArchive(const std::vector<uint8_t>& bytes, std::vector<QDEntry>& entries,
                    std::string& why) {
    std::vector<QDEntry> parsed;
    if (bytes.size() < HeaderSize) {
        why = "not an archive (too short)";
        return false;
    }
    if (std::memcmp(bytes.data(), "VQDA", 4) != 0) {
        why = "not an archive (bad magic)";
        return false;
    }
    uint32_t version = Get32(bytes, 4);
    if (version != FormatVersion) {
        why = "unsupported archive version " + std::to_string(version);
        return false;
    }
    uint32_t count = Get32(bytes, 8);
    if (count > MaxEntries) {
        why = "too many entries (" + std::to_string(count) + ")";
        return false;
    }
    size_t dirEnd = 0;
    if (!ParseDirectory(bytes, count, parsed, dirEnd, why)) return false;
    if (!CheckData(parsed, dirEnd, bytes.size(), why)) return false;
    entries = std::move(parsed);
    return true;
}

bool ReadQDEntry(const std::string& archivePath, const std::string& entryName,
                 std::vector<uint8_t>& out, std::string& why) {
    std::vector<uint8_t> bytes;
    std::vector<QDEntry> entries;
    if (!ReadWholeFile(archivePath, bytes, why)) return false;
    if (!ParseQDArchive(bytes, entries, why)) return false;
    // The first of several entries with the same name is the one that counts.
    for (const QDEntry& e : entries) {
        if (SameNameIgnoringCase(e.name, entryName)) {
            out.assign(bytes.begin() + e.offset, bytes.begin() + e.offset + e.size);
            return true;
        }
    }
    why = "no entry named " + entryName;
    return false;
}

// Returns an empty image (never a valid archive) when the blobs cannot be
// stored: a bad name, more than 4096 entries, or more than 4 GiB in all.
std::vector<uint8_t> BuildQDArchive(
    const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files) {
    if (files.size() > MaxEntries) return {};
    uint64_t dirEnd = HeaderSize;
    for (const auto& [name, data] : files) {
        if (!ValidName(name)) return {};
        dirEnd += 1 + name.size() + 8;
    }
    uint64_t total = dirEnd;
    for (const auto& f : files) total += f.second.size();
    if (total > UINT32_MAX) return {};

    std::vector<uint8_t> image;
    image.reserve(size_t(total));
    image.insert(image.end(), {'V', 'Q', 'D', 'A'});
    Put32(image, FormatVersion);
    Put32(image, uint32_t(files.size()));
    uint64_t offset = dirEnd;
    for (const auto& [name, data] : files) {
        image.push_back(uint8_t(name.size()));
        image.insert(image.end(), name.begin(), name.end());
        Put32(image, uint32_t(offset));
        Put32(image, uint32_t(data.size()));
        offset += data.size();
    }
    for (const auto& f : files) image.insert(image.end(), f.second.begin(), f.second.end());
    return image;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string& why) {
    FileContents file = ReadWholeFile(path, FileKind::Archive);
    if (file.status != ReadStatus::Read) {
        why = file.reason;
        return false;
    }
    out = std::move(file.bytes);
    return true;
}

}  // namespace vplat
