// One shared 256-colour palette for all five sheets, and the sheets as
// colour indices.  Index 0 is pure black, the transparent colour key; no
// other entry is pure black.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Sheets.h"

namespace art {

struct Rgb8 {
    uint8_t r, g, b;
};

struct IndexedSheets {
    std::array<Rgb8, 256> palette{};
    std::array<std::vector<uint8_t>, SheetCount> pixels;   // SheetSize², top row first
};

// Pixels whose coverage is below this become transparent.
constexpr int AlphaCut = 80;

IndexedSheets Quantize(const SheetSurfaces& sheets, const DitherMasks& dither);

}  // namespace art
