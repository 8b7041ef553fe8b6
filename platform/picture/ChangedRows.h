// Which rows of the picture changed since the last one shown, so that only
// those are sent to the graphics driver.  On a software renderer (a desktop
// without a GPU driver, a virtual X server) sending the picture is the
// costliest step of a frame, and most screens change in a few bands only:
// the title moves its credit line and its cursor.  The display stamps the
// rows it draws on, so that only those are compared at all.
#pragma once

#include <cstdint>

#include "Backend.h"

namespace vplat {

struct RowBand {
    int first = 0, end = 0;  // rows first .. end - 1
};

// Most bands a picture is sent in; more changed stretches than this are
// sent as one band from the first changed row to the last.
constexpr int MaxRowBands = 4;

// Compares `picture` with `shown` row by row, copies the changed rows into
// `shown` and puts the bands to send into `bands` (stretches closer than a
// few rows merged); returns how many (0 when nothing changed).  Only the
// rows stamped after `shownNumber`, the number of the picture `shown`
// holds, are compared; the others are taken as they are.
int TakeChangedRows(const uint32_t* picture, uint32_t* shown, int width, int height,
                    const RowStamps& rows, uint64_t shownNumber, RowBand (&bands)[MaxRowBands]);

}  // namespace vplat
