// Writing an 8-bit BMP: the headers, the colour table and the rows.
#include "BmpWriter.h"

namespace art {

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 255);
    out.push_back((v >> 8) & 255);
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeBmp8(const std::array<Rgb8, 256>& palette, const std::vector<uint8_t>& pixels,
                                int width, int height) {
    const uint32_t rowBytes = (static_cast<uint32_t>(width) + 3) & ~3u;
    const uint32_t headers = 14 + 40 + 256 * 4;
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(height);
    std::vector<uint8_t> out;
    out.reserve(headers + imageBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, headers + imageBytes);   // file size
    Put32(out, 0);                      // reserved
    Put32(out, headers);                // offset of the pixels
    Put32(out, 40);                     // BITMAPINFOHEADER
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));   // positive: rows bottom-up
    Put16(out, 1);                      // planes
    Put16(out, 8);                      // bits per pixel
    Put32(out, 0);                      // no compression
    Put32(out, imageBytes);
    Put32(out, 2835);                   // 72 dpi, both ways
    Put32(out, 2835);
    Put32(out, 256);                    // colours used
    Put32(out, 0);                      // all colours important
    for (const Rgb8& c : palette) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    for (int y = height - 1; y >= 0; --y) {
        const uint8_t* row = pixels.data() + static_cast<size_t>(y) * width;
        out.insert(out.end(), row, row + width);
        for (uint32_t p = width; p < rowBytes; ++p) out.push_back(0);
    }
    return out;
}

}  // namespace art
