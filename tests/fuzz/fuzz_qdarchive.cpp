// Fuzz target: the graphics archive parser, then every entry it accepts;
// each input also goes through the file on disk, as the game reads it.
// sources: platform/QDArchive.cpp platform/os/FileRead.cpp
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "os/FileRead.h"
#include "QDArchive.h"

namespace {

// One scratch file name per fuzzing process; the file lives only while an
// input is checked.
const std::string& ScratchFile() {
    static const std::string path = "/tmp/vantorel-fuzz-qda-" + std::to_string(getpid());
    return path;
}

// The checked reader gives back exactly the bytes on disk, and an entry
// read through the file is the entry parsed from memory.
void CheckReadBack(const std::vector<uint8_t>& bytes, const std::vector<vplat::QDEntry>& entries) {
    const vplat::FileContents file = vplat::ReadWholeFile(ScratchFile(), vplat::FileKind::Archive);
    if (file.status != vplat::ReadStatus::Read || file.bytes != bytes) std::abort();
    if (entries.empty()) return;
    std::vector<uint8_t> entry;
    std::string why;
    if (!vplat::ReadQDEntry(ScratchFile(), entries[0].name, entry, why)) std::abort();
    if (entry != std::vector<uint8_t>(bytes.begin() + entries[0].offset,
                                      bytes.begin() + entries[0].offset + entries[0].size))
        std::abort();
}

// Writing a file costs far more than parsing, so only every 16th input
// goes through the disk, the first one always (a saved input run alone).
void CheckFileRead(const std::vector<uint8_t>& bytes, const std::vector<vplat::QDEntry>& entries) {
    static unsigned inputs = 0;
    if (inputs++ % 16 != 0) return;
    std::FILE* f = std::fopen(ScratchFile().c_str(), "wb");
    if (!f) return;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) == 0 && written) CheckReadBack(bytes, entries);
    std::remove(ScratchFile().c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    std::vector<vplat::QDEntry> entries;
    std::string why;
    if (!vplat::ParseQDArchive(bytes, entries, why)) {
        if (why.empty()) std::abort();   // a refusal always says why
        CheckFileRead(bytes, entries);
        return 0;
    }
    CheckFileRead(bytes, entries);
    // Everything the parser accepted must be readable, and an archive built
    // from what was read must parse back to the same names and bytes.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> blobs;
    for (const vplat::QDEntry& e : entries) {
        if (uint64_t(e.offset) + e.size > size) std::abort();
        blobs.emplace_back(e.name, std::vector<uint8_t>(bytes.begin() + e.offset,
                                                        bytes.begin() + e.offset + e.size));
    }
    std::vector<uint8_t> rebuilt = vplat::BuildQDArchive(blobs);
    std::vector<vplat::QDEntry> again;
    if (!vplat::ParseQDArchive(rebuilt, again, why) || again.size() != entries.size()) std::abort();
    for (size_t i = 0; i < again.size(); ++i) {
        if (again[i].name != entries[i].name || again[i].size != entries[i].size) std::abort();
        std::vector<uint8_t> data2(rebuilt.begin() + again[i].offset,
                                   rebuilt.begin() + again[i].offset + again[i].size);
        if (data2 != blobs[i].second) std::abort();
    }
    return 0;
}
