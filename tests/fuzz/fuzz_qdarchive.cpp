// Fuzz target: the graphics archive parser, then every entry it accepts.
// sources: platform/QDArchive.cpp platform/FileRead.cpp
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "QDArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    std::vector<vplat::QDEntry> entries;
    std::string why;
    if (!vplat::ParseQDArchive(bytes, entries, why)) {
        if (why.empty()) std::abort();   // a refusal always says why
        return 0;
    }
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
