// Fuzz target: the BMP picture and colour-table readers.
// sources: platform/BMPReader.cpp
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "BMPReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly `size` bytes, so that any read past the end is caught.
    std::vector<uint8_t> bytes(data, data + size);
    vplat::Picture pic;
    std::string why;
    if (vplat::DecodeBMP(bytes.data(), bytes.size(), pic, why)) {
        if (pic.width <= 0 || pic.height <= 0 || pic.width > 16384 || pic.height > 16384) std::abort();
        if (pic.pixels.size() != size_t(pic.width) * size_t(pic.height)) std::abort();
        for (uint32_t p : pic.pixels)
            if (p >> 24) std::abort();   // 0x00RRGGBB only
    } else if (why.empty() || !pic.pixels.empty()) {
        std::abort();
    }
    std::vector<vplat::PaletteEntry> pal;
    why.clear();
    if (vplat::DecodeBMPPalette(bytes.data(), bytes.size(), pal, why)) {
        if (pal.empty() || pal.size() > 256) std::abort();
        for (const auto& e : pal)
            if (e.flags != 4) std::abort();
    } else if (why.empty() || !pal.empty()) {
        std::abort();
    }
    return 0;
}
