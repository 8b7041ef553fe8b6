// Reader of the graphics archive (cg.qda); the format is in docs/qda-format.md.
//
// Entry names are compared without regard to case.  Every offset and size
// is checked against the file: a damaged archive is refused with a reason,
// never read out of bounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vplat {

struct QDEntry {
    std::string name;
    uint32_t offset = 0;
    uint32_t size = 0;
};

// Parses an archive held in memory.  On failure returns false and puts a
// short reason into `why`.
bool ParseQDArchive(const std::vector<uint8_t>& bytes, std::vector<QDEntry>& entries,
                    std::string& why);

// Reads one entry of an archive file.  Returns false with a reason when the
// file is missing, unreadable, damaged, or has no such entry.
bool ReadQDEntry(const std::string& archivePath, const std::string& entryName,
                 std::vector<uint8_t>& out, std::string& why);

// Builds an archive image from named blobs, in the given order.
std::vector<uint8_t> BuildQDArchive(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files);

// The whole file through the checked reader with the archive's size bound;
// `why` gets the reader's reason.  Shared by the game and the tools.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string& why);

}  // namespace vplat
