// The grids the game cuts its shapes from: which shape lies where on which
// sheet.  The generator draws into exactly these cells.
#pragma once

#include <span>

namespace art {

struct AtlasGroup {
    int first;       // first shape number
    int sheet;       // 0..4 for cg1..cg5
    int x0, y0;      // top-left corner of the first cell
    int w, h;        // cell size
    int perRow;
    int count;
    const char* label;   // what the group shows, for the preview
};

struct Cell {
    int sheet;
    int left, top, w, h;
};

std::span<const AtlasGroup> AtlasGroups();

// Cell i (0-based) of a group.
Cell GroupCell(const AtlasGroup& g, int i);

constexpr int SheetCount = 5;
constexpr int SheetSize = 256;

}  // namespace art
