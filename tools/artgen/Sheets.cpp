// Each shape drawn by its painter into its atlas cell on one of the five
// sheets.
#include "Sheets.h"

#include <cstdio>
#include <cstdlib>

#include "Painters.h"

namespace art {

namespace {

// Which painter draws which shapes; every atlas shape is covered once.
constexpr PainterRange Painters[] = {
    {0, 96, PaintGlyph},
    {96, 8, PaintTitleCursor},
    {104, 1, PaintPanel},
    {105, 20, PaintDigit},
    {125, 3, PaintGauge},
    {128, 8, PaintStar},
    {149, 1, PaintTitle, true},
    {150, 7, PaintShip},
    {157, 5, PaintShield},
    {162, 1, PaintOption},
    {163, 4, PaintBarrier},
    {167, 4, PaintMainShot},
    {171, 20, PaintOptionShot},
    {191, 8, PaintItem},
    {199, 16, PaintEnemyBullet},
    {215, 16, PaintVanish},
    {231, 8, PaintBombShard},
    {250, 12, PaintHitSpark},
    {262, 16, PaintDebris},
    {278, 11, PaintExplosion},
    {290, 4, PaintBarrierSpark},
    {294, 4, PaintBarrierBurst},
    {298, 8, PaintHyperParticle},
    {306, 1, PaintHyperFlash},
    {307, 15, PaintGrazeSpark},
    {322, 12, PaintShipBurst},
    {350, 7, PaintEnemy},
};

// Ranges are half-open: 128 with count 8 covers 128 to 135. A number in a gap, such as 140, gives
// nullptr.
const PainterRange* PainterFor(int shape) {
    for (const PainterRange& p : Painters) {
        if (shape >= p.first && shape < p.first + p.count) return &p;
    }
    return nullptr;
}

// The painter sees its cell's top-left corner as (0, 0) and a shape number counted from the start
// of its range: shape 153 reaches PaintShip as 3. The clip keeps its ink out of neighbouring
// cells.
void DrawCell(cairo_t* cr, const Cell& c, const PainterRange& p, int shape) {
    cairo_save(cr);
    cairo_translate(cr, c.left, c.top);
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    cairo_clip(cr);
    // Each cell is painted on its own group so that nothing a painter does
    // (operators, fill rules) leaks into the next one.
    cairo_push_group(cr);
    p.paint(cr, c.w, c.h, shape - p.first);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Marks the whole cell, including pixels the painter left clear. The mask must already hold
// SheetSize² bytes.
void MarkDither(std::vector<uint8_t>& mask, const Cell& c) {
    for (int y = c.top; y < c.top + c.h; ++y)
        for (int x = c.left; x < c.left + c.w; ++x) mask[y * SheetSize + x] = 1;
}

}  // namespace

SheetSurfaces DrawSheets(DitherMasks& masks) {
    SheetSurfaces sheets{};
    // Drops whatever the caller's masks held and gives them the size MarkDither indexes into.
    for (auto& m : masks) m.assign(SheetSize * SheetSize, 0);
    std::array<cairo_t*, SheetCount> contexts{};
    for (int s = 0; s < SheetCount; ++s) {
        sheets[s] = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, SheetSize, SheetSize);
        contexts[s] = cairo_create(sheets[s]);
    }
    for (const AtlasGroup& g : AtlasGroups()) {
        for (int i = 0; i < g.count; ++i) {
            const int shape = g.first + i;
            const PainterRange* p = PainterFor(shape);
            // A shape added to the atlas without a matching row in Painters ends the program here,
            // before any sheet is returned.
            if (p == nullptr) {
                std::fprintf(stderr, "vantorel-artgen: no painter for shape %d\n", shape);
                std::exit(1);
            }
            DrawCell(contexts[g.sheet], GroupCell(g, i), *p, shape);
            if (p->dither) MarkDither(masks[g.sheet], GroupCell(g, i));
        }
    }
    // Each surface holds its own reference in sheets, so it outlives its context.
    for (cairo_t* cr : contexts) cairo_destroy(cr);
    // Finishes pending drawing, so that the pixels can be read directly from memory.
    for (cairo_surface_t* s : sheets) cairo_surface_flush(s);
    return sheets;
}

}  // namespace art
