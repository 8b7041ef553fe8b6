// The bitmap reader: BMP pictures into 32-bit pixels, and colour tables.
//
// Every header field is checked against the bytes actually present; a
// picture that cannot be read is refused with a reason and nothing is
// written to the destination.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vplat {

struct PaletteEntry {
    uint8_t red, green, blue, flags;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;   // 0x00RRGGBB, top row first
};

// Decodes an 8-bit (colour table), 24-bit or 32-bit uncompressed BMP, or a
// 32-bit one with the plain 8-8-8 bit masks.
bool DecodeBMP(const uint8_t* data, size_t size, Picture& out, std::string& why);

// Reads the colour table of a BMP: the colours-used count (0 = 256) of
// 4-byte entries after the two headers, at most 256.
bool DecodeBMPPalette(const uint8_t* data, size_t size, std::vector<PaletteEntry>& out,
                      std::string& why);

}  // namespace vplat
