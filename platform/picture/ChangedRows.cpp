// The changed rows of a picture, found by comparing it with the copy of the
// last one shown, and that copy brought up to date.
#include "ChangedRows.h"

#include <cstring>

namespace vplat {

namespace {

// Unchanged stretches shorter than this are sent along: one call per band
// costs more than a few rows.
constexpr int MergeGapRows = 8;

bool RowDiffers(const uint32_t* picture, const uint32_t* shown, int width, int row) {
    const size_t at = size_t(row) * size_t(width);
    return std::memcmp(picture + at, shown + at, size_t(width) * sizeof(uint32_t)) != 0;
}

}  // namespace

int TakeChangedRows(const uint32_t* picture, uint32_t* shown, int width, int height,
                    const RowStamps& rows, uint64_t shownNumber, RowBand (&bands)[MaxRowBands]) {
    int count = 0, firstChanged = -1, lastChanged = -1;
    bool tooMany = false;
    for (int row = 0; row < height; ++row) {
        if (rows.stamps && rows.stamps[row] <= shownNumber) continue;
        if (!RowDiffers(picture, shown, width, row)) continue;
        const size_t at = size_t(row) * size_t(width);
        std::memcpy(shown + at, picture + at, size_t(width) * sizeof(uint32_t));
        if (firstChanged < 0) firstChanged = row;
        if (count > 0 && row - bands[count - 1].end < MergeGapRows) {
            bands[count - 1].end = row + 1;
        } else if (count < MaxRowBands) {
            bands[count++] = RowBand{row, row + 1};
        } else {
            tooMany = true;
        }
        lastChanged = row;
    }
    if (!tooMany) return count;
    bands[0] = RowBand{firstChanged, lastChanged + 1};
    return 1;
}

}  // namespace vplat
