// Draws the five sheets in full colour (ARGB32, premultiplied alpha).
#pragma once

#include <array>
#include <cairo.h>
#include <cstdint>
#include <vector>

#include "Atlas.h"

namespace art {

using SheetSurfaces = std::array<cairo_surface_t*, SheetCount>;

// Per sheet, one byte per pixel: 1 where the picture may be dithered.
using DitherMasks = std::array<std::vector<uint8_t>, SheetCount>;

// Every cell of every atlas group gets its painter; empty space stays clear.
// The caller destroys the surfaces.
SheetSurfaces DrawSheets(DitherMasks& masks);

}  // namespace art
