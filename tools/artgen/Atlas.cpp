// The atlas grids, in the order the game defines its shapes, and the cell
// of a shape.
#include "Atlas.h"

namespace art {

namespace {

// Each row gives first shape, sheet, corner, cell size, cells per row and count. Shape numbers
// rise but have gaps, such as 136 to 148, so a row's position says nothing about its shapes.
// Groups may share a band: the ship's twelve cells leave its third row at x 96, just where shape
// 162 starts.
constexpr AtlasGroup Groups[] = {
    {0, 0, 0, 0, 16, 16, 16, 96, "font (character 32 + s)"},
    {96, 0, 160, 96, 16, 16, 6, 8, "title cursor"},
    {104, 0, 0, 96, 160, 96, 1, 1, "panel tile"},
    {105, 0, 160, 128, 6, 8, 10, 10, "pop-up digits"},
    {115, 0, 160, 136, 6, 8, 10, 10, "pop-up digits, highlight"},
    {125, 0, 192, 112, 16, 16, 3, 3, "gauge frame, bar, barrier bar"},
    {128, 0, 160, 144, 8, 8, 8, 8, "stars"},
    {149, 4, 0, 96, 256, 96, 1, 1, "title picture"},
    {150, 1, 0, 0, 48, 48, 5, 12, "ship 150-156, shield 157-161"},
    {162, 1, 96, 96, 32, 32, 5, 5, "option 162, barrier 163-166"},
    {167, 1, 0, 144, 16, 48, 4, 4, "main shot"},
    {171, 1, 96, 128, 16, 16, 10, 20, "option shots"},
    {191, 1, 0, 192, 32, 32, 8, 8, "item"},
    {199, 1, 0, 224, 16, 16, 16, 16, "enemy bullet"},
    {215, 1, 0, 240, 16, 16, 16, 16, "vanishing sprite"},
    {231, 1, 96, 160, 16, 16, 8, 8, "bomb shards"},
    {250, 2, 0, 0, 32, 32, 8, 12, "hit spark"},
    {262, 2, 128, 32, 16, 16, 8, 16, "debris"},
    {278, 2, 0, 64, 64, 64, 4, 11, "explosion"},
    {290, 3, 0, 0, 48, 48, 4, 4, "barrier spark"},
    {294, 3, 0, 48, 32, 32, 4, 4, "barrier burst"},
    {298, 3, 0, 80, 32, 32, 8, 8, "hyper particles"},
    {306, 3, 0, 128, 128, 128, 1, 1, "hyper flash"},
    {307, 3, 192, 16, 8, 8, 8, 15, "graze sparks"},
    {322, 3, 128, 128, 16, 16, 8, 12, "ship burst particles"},
    {350, 4, 0, 0, 48, 48, 5, 7, "enemy"},
};

}  // namespace

// The span views the constant table without copying it, so it stays valid for the whole run.
std::span<const AtlasGroup> AtlasGroups() { return Groups; }

// Cells fill left to right, then down. Explosion cell 10, four to a row, gives column 2, row 2:
// left 128, top 64 + 128 = 192. Nothing checks i against count.
Cell GroupCell(const AtlasGroup& g, int i) {
    return {g.sheet, g.x0 + (i % g.perRow) * g.w, g.y0 + (i / g.perRow) * g.h, g.w, g.h};
}

}  // namespace art
