// Draws the five sheets in full colour (ARGB32, premultiplied alpha).
#pragma once

#include <array>
#include <cairo.h>

#include "Atlas.h"

namespace art {

using SheetSurfaces = std::array<cairo_surface_t*, SheetCount>;

// Every cell of every atlas group gets its painter; empty space stays clear.
// The caller destroys the surfaces.
SheetSurfaces DrawSheets();

}  // namespace art
