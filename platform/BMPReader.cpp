// The bitmap reader.
//
// A BMP is a 14-byte file header ("BM", file size, reserved, offset of the
// pixels), an information header of at least 40 bytes, for 8-bit pictures a
// colour table, and the pixel rows, each padded to 4 bytes.  A 32-bit
// picture may carry bit masks (BI_BITFIELDS); only the plain 8-8-8 ones
// are read.  All header
// fields come from the file, so each one is checked against the bytes that
// are really there before it is used; sizes are computed in 64 bits.
//
// An 8-bit pixel whose index lies beyond the picture's colour table is drawn
// black: the picture still loads, and black is the sheets' transparent
// colour, so stray indices vanish instead of the whole sheet being lost.
#include "BMPReader.h"

#include <cstring>

namespace vplat {
namespace {

constexpr size_t FileHeaderSize = 14;
constexpr uint32_t MinInfoHeaderSize = 40;
constexpr int64_t MaxSide = 16384;
constexpr uint32_t MaxColours = 256;
constexpr uint8_t NoCollapse = 4;   // palette flag PC_NOCOLLAPSE
constexpr uint32_t Uncompressed = 0;  // BI_RGB
constexpr uint32_t BitFields = 3;     // BI_BITFIELDS: red, green and blue masks follow
// Where the masks lie: right after a 40-byte header, or inside a longer
// one, at the same place either way.
constexpr size_t MasksAt = FileHeaderSize + MinInfoHeaderSize;
constexpr uint32_t PlainMasks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};

uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The fields of the two headers the reader uses.
struct Header {
    uint32_t pixelOffset = 0;
    uint32_t infoSize = 0;
    int64_t width = 0;
    int64_t height = 0;   // negative: rows stored top row first
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
    uint32_t masks[3] = {};   // red, green, blue; read with BI_BITFIELDS only
};

bool ReadHeader(const uint8_t* data, size_t size, Header& h, std::string& why) {
    if (size < 2 || data[0] != 'B' || data[1] != 'M') {
        why = "not a bmp (missing BM)";
        return false;
    }
    if (size < FileHeaderSize + 4) {
        why = "truncated file header";
        return false;
    }
    h.pixelOffset = Get32(data + 10);
    h.infoSize = Get32(data + 14);
    if (h.infoSize < MinInfoHeaderSize) {
        why = "info header too small (" + std::to_string(h.infoSize) + " bytes)";
        return false;
    }
    if (size - FileHeaderSize < h.infoSize) {
        why = "truncated info header";
        return false;
    }
    const uint8_t* info = data + FileHeaderSize;
    h.width = int32_t(Get32(info + 4));
    h.height = int32_t(Get32(info + 8));
    h.planes = Get16(info + 12);
    h.bitCount = Get16(info + 14);
    h.compression = Get32(info + 16);
    h.coloursUsed = Get32(info + 32);
    if (h.compression == BitFields) {
        if (size < MasksAt + 12) {
            why = "truncated bit masks";
            return false;
        }
        for (int i = 0; i < 3; ++i) h.masks[i] = Get32(data + MasksAt + 4 * i);
    }
    return true;
}

std::string Hex(uint32_t v) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s = "0x";
    for (int shift = 28; shift >= 0; shift -= 4) s += digits[(v >> shift) & 15];
    return s;
}

// Many editors write 32-bit pictures as BI_BITFIELDS with the masks of the
// plain layout; those read as uncompressed.  Any other layout is refused.
bool CheckCompression(const Header& h, std::string& why) {
    if (h.compression == Uncompressed) return true;
    if (h.compression != BitFields) {
        why = "compressed pictures are not supported";
        return false;
    }
    if (h.bitCount != 32) {
        why = "bit masks are only read on 32-bit pictures, not " + std::to_string(h.bitCount) +
              "-bit ones";
        return false;
    }
    if (std::memcmp(h.masks, PlainMasks, sizeof PlainMasks) != 0) {
        why = "bit masks other than 8-8-8 are not supported (red " + Hex(h.masks[0]) + ", green " +
              Hex(h.masks[1]) + ", blue " + Hex(h.masks[2]) + ")";
        return false;
    }
    return true;
}

// The colour count of the table: 0 means the full 256.
bool ColourCount(const Header& h, uint32_t& count, std::string& why) {
    count = h.coloursUsed == 0 ? MaxColours : h.coloursUsed;
    if (count > MaxColours) {
        why = "too many colours (" + std::to_string(h.coloursUsed) + ")";
        return false;
    }
    return true;
}

// Where the colour table lies: right after the information header.
bool TableBounds(const Header& h, size_t size, uint32_t count, std::string& why) {
    uint64_t begin = FileHeaderSize + uint64_t(h.infoSize);
    if (begin + uint64_t(count) * 4 > size) {
        why = "colour table lies outside the file";
        return false;
    }
    return true;
}

bool CheckGeometry(const Header& h, std::string& why) {
    if (h.planes != 1) {
        why = "planes is " + std::to_string(h.planes) + ", not 1";
        return false;
    }
    if (h.width <= 0 || h.height == 0) {
        why = "empty or negative size";
        return false;
    }
    if (h.width > MaxSide || h.height > MaxSide || -h.height > MaxSide) {
        why = "picture too large";
        return false;
    }
    if (h.bitCount < 8) {
        why = "fewer than 8 bits per pixel";
        return false;
    }
    if (h.bitCount != 8 && h.bitCount != 24 && h.bitCount != 32) {
        why = "unsupported bit depth " + std::to_string(h.bitCount);
        return false;
    }
    return CheckCompression(h, why);
}

void ReadTable(const uint8_t* data, const Header& h, uint32_t count, uint32_t* colours) {
    const uint8_t* p = data + FileHeaderSize + h.infoSize;
    for (uint32_t i = 0; i < count; ++i, p += 4) {
        colours[i] = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
}

// Converts one stored row into 0x00RRGGBB pixels.
void DecodeRow(const uint8_t* src, int width, int bitCount, const uint32_t* colours,
               uint32_t* dst) {
    if (bitCount == 8) {
        for (int x = 0; x < width; ++x) dst[x] = colours[src[x]];
        return;
    }
    size_t step = size_t(bitCount / 8);
    for (int x = 0; x < width; ++x, src += step) {
        dst[x] = uint32_t(src[2]) << 16 | uint32_t(src[1]) << 8 | src[0];
    }
}

}  // namespace

bool DecodeBMP(const uint8_t* data, size_t size, Picture& out, std::string& why) {
    Header h;
    if (!ReadHeader(data, size, h, why) || !CheckGeometry(h, why)) return false;

    // Unused entries stay black, which is what an index past the table shows.
    uint32_t colours[MaxColours] = {};
    if (h.bitCount == 8) {
        uint32_t count = 0;
        if (!ColourCount(h, count, why) || !TableBounds(h, size, count, why)) return false;
        ReadTable(data, h, count, colours);
    }

    const int width = int(h.width);
    const int height = int(h.height < 0 ? -h.height : h.height);
    const uint64_t rowBytes = (uint64_t(width) * h.bitCount + 31) / 32 * 4;
    // At most 16384 rows of 64 KiB: no overflow in 64 bits.
    const uint64_t pixelBytes = rowBytes * uint64_t(height);
    if (uint64_t(h.pixelOffset) + pixelBytes > size) {
        why = "pixel data lies outside the file";
        return false;
    }

    Picture pic;
    pic.width = width;
    pic.height = height;
    pic.pixels.resize(size_t(width) * size_t(height));
    const bool bottomUp = h.height > 0;
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = data + h.pixelOffset + size_t(rowBytes) * size_t(y);
        int row = bottomUp ? height - 1 - y : y;
        DecodeRow(src, width, h.bitCount, colours, &pic.pixels[size_t(row) * size_t(width)]);
    }
    out = std::move(pic);
    return true;
}

bool DecodeBMPPalette(const uint8_t* data, size_t size, std::vector<PaletteEntry>& out,
                      std::string& why) {
    Header h;
    uint32_t count = 0;
    if (!ReadHeader(data, size, h, why) || !ColourCount(h, count, why) ||
        !TableBounds(h, size, count, why)) {
        return false;
    }
    std::vector<PaletteEntry> table(count);
    const uint8_t* p = data + FileHeaderSize + h.infoSize;
    for (uint32_t i = 0; i < count; ++i, p += 4) {
        table[i] = PaletteEntry{p[2], p[1], p[0], NoCollapse};
    }
    out = std::move(table);
    return true;
}

}  // namespace vplat
