// 8-bit BMP pictures with a 256-entry colour table.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Palette.h"

namespace art {

// The whole file: file header, BITMAPINFOHEADER, colour table, rows
// bottom-up padded to four bytes.  Every byte is set.
std::vector<uint8_t> EncodeBmp8(const std::array<Rgb8, 256>& palette, const std::vector<uint8_t>& pixels,
                                int width, int height);

}  // namespace art
