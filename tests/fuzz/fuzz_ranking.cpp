// Fuzz target: the ranking file's text reader and writer.
// sources: src/template_ranking.cpp src/sprsystem_ranking.cpp platform/os/FileRead.cpp platform/os/FileStatus.cpp platform/os/FileWrite.cpp platform/os/FileLock.cpp platform/os/NoWriteSession.cpp
//
// Any input either names a bad line within 1..90 and leaves the table
// alone, or gives a table that writes out and reads back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "../../src/template_ranking.h"

// The insert routine beside the tables reads these game variables.
int32_t Weapon = 0;
int32_t Rank = 0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int32_t table[90];
    std::memset(table, 0x5a, sizeof table);
    bool missing = false;
    const int bad = ParseRankingText(reinterpret_cast<const char*>(data), size, table, &missing);
    if (bad != 0) {
        if (bad < 1 || bad > 90) std::abort();
        for (int32_t v : table)
            if (v != 0x5a5a5a5a) std::abort();
        return 0;
    }
    if (missing) std::abort();

    char text[90 * 13];
    const size_t length = FormatRankingText(table, text, sizeof text);
    if (length == 0) std::abort();
    int32_t back[90];
    if (ParseRankingText(text, length, back, &missing) != 0) std::abort();
    if (std::memcmp(table, back, sizeof table) != 0) std::abort();
    return 0;
}
