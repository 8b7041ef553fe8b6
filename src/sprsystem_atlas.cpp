// The shape atlas: every picture the game shows is a cell of one of the
// five sheets, cut by a fixed series of grids.
#include "sprsystem.h"

#include "template_shared.h"

namespace {

struct AtlasGroup {
    int first;      // first shape number
    int sheet;      // 0..4 for cg1..cg5
    int x0, y0;     // first cell
    int w, h;       // cell size
    int perRow;
    int count;
};

// In the order the shapes are defined.
constexpr AtlasGroup Atlas[] = {
    {0, 0, 0, 0, 16, 16, 16, 96},       // font, character 32 + s
    {96, 0, 160, 96, 16, 16, 6, 8},     // title cursor
    {104, 0, 0, 96, 160, 96, 1, 1},     // panel tile
    {105, 0, 160, 128, 6, 8, 10, 10},   // pop-up digits
    {115, 0, 160, 136, 6, 8, 10, 10},   // pop-up digits, highlight
    {125, 0, 192, 112, 16, 16, 3, 3},   // gauge frame and bars
    {128, 0, 160, 144, 8, 8, 8, 8},     // stars
    {149, 4, 0, 96, 256, 96, 1, 1},     // title picture
    {150, 1, 0, 0, 48, 48, 5, 12},      // ship and shield
    {162, 1, 96, 96, 32, 32, 5, 5},     // option and barriers
    {167, 1, 0, 144, 16, 48, 4, 4},     // main shot
    {171, 1, 96, 128, 16, 16, 10, 20},  // option shots
    {191, 1, 0, 192, 32, 32, 8, 8},     // items
    {199, 1, 0, 224, 16, 16, 16, 16},   // enemy bullets
    {215, 1, 0, 240, 16, 16, 16, 16},   // vanishing sprites
    {231, 1, 96, 160, 16, 16, 8, 8},    // bomb shards
    {250, 2, 0, 0, 32, 32, 8, 12},      // hit spark
    {262, 2, 128, 32, 16, 16, 8, 16},   // debris
    {278, 2, 0, 64, 64, 64, 4, 11},     // large explosion
    {290, 3, 0, 0, 48, 48, 4, 4},       // barrier spark
    {294, 3, 0, 48, 32, 32, 4, 4},      // barrier burst
    {298, 3, 0, 80, 32, 32, 8, 8},      // hyper particles
    {306, 3, 0, 128, 128, 128, 1, 1},   // hyper flash
    {307, 3, 192, 16, 8, 8, 8, 15},     // graze sparks
    {322, 3, 128, 128, 16, 16, 8, 12},  // ship burst particles
    {350, 4, 0, 0, 48, 48, 5, 7},       // enemies
};

}  // namespace

void DefineShapes() {
    for (const AtlasGroup& g : Atlas) {
        for (int i = 0; i < g.count; ++i) {
            const int left = g.x0 + (i % g.perRow) * g.w;
            const int top = g.y0 + (i / g.perRow) * g.h;
            Sprites->SetShape(g.first + i, Sheets[g.sheet], left, top, g.w, g.h);
        }
    }
}

int32_t GlyphShape(const char* text, int32_t pos) {
    return static_cast<unsigned char>(text[pos - 1]) - 32;
}
