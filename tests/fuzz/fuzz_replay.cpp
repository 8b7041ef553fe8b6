// Fuzz target: the header reader of a stored replay.
// sources: tools/replay/ReplayFile.cpp
//
// Any input is either refused with a reason or gives a header that writes
// out, reads back and writes out again to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../../tools/replay/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    replay::ReplayHeader header;
    std::string why;
    if (!replay::ReadHeader(text, header, why)) {
        if (why.empty()) std::abort();
        return 0;
    }
    std::string written;
    replay::WriteHeader(header, written);
    replay::ReplayHeader back;
    if (!replay::ReadHeader(written, back, why)) std::abort();
    std::string again;
    replay::WriteHeader(back, again);
    if (again != written) std::abort();
    return 0;
}
