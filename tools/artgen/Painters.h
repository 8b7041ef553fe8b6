// Every shape painter draws one cell: the cairo context has its origin at
// the cell's top-left corner and is clipped to the cell of w x h pixels.
// `i` is the frame within the painter's own strip (0-based).
#pragma once

#include <cairo.h>

namespace art {

using ShapePainter = void (*)(cairo_t* cr, int w, int h, int i);

struct PainterRange {
    int first;    // first shape number
    int count;
    ShapePainter paint;
    bool dither = false;   // smooth gradients: ordered dithering when reduced to the palette
};

// Text and interface (cg1, the logo on cg5).
void PaintGlyph(cairo_t* cr, int w, int h, int i);
void PaintTitleCursor(cairo_t* cr, int w, int h, int i);
void PaintPanel(cairo_t* cr, int w, int h, int i);
void PaintDigit(cairo_t* cr, int w, int h, int i);
void PaintGauge(cairo_t* cr, int w, int h, int i);
void PaintStar(cairo_t* cr, int w, int h, int i);
void PaintTitle(cairo_t* cr, int w, int h, int i);

// The craft (cg2, cg5).
void PaintShip(cairo_t* cr, int w, int h, int i);
void PaintEnemy(cairo_t* cr, int w, int h, int i);
void PaintShield(cairo_t* cr, int w, int h, int i);
void PaintOption(cairo_t* cr, int w, int h, int i);
void PaintBarrier(cairo_t* cr, int w, int h, int i);

// The player's fire (cg2).
void PaintMainShot(cairo_t* cr, int w, int h, int i);
void PaintOptionShot(cairo_t* cr, int w, int h, int i);
void PaintBombShard(cairo_t* cr, int w, int h, int i);

// Enemy bullets and items (cg2).
void PaintItem(cairo_t* cr, int w, int h, int i);
void PaintEnemyBullet(cairo_t* cr, int w, int h, int i);
void PaintVanish(cairo_t* cr, int w, int h, int i);

// Effects (cg3, cg4).
void PaintHitSpark(cairo_t* cr, int w, int h, int i);
void PaintDebris(cairo_t* cr, int w, int h, int i);
void PaintExplosion(cairo_t* cr, int w, int h, int i);
void PaintBarrierSpark(cairo_t* cr, int w, int h, int i);
void PaintBarrierBurst(cairo_t* cr, int w, int h, int i);
void PaintHyperParticle(cairo_t* cr, int w, int h, int i);
void PaintHyperFlash(cairo_t* cr, int w, int h, int i);
void PaintGrazeSpark(cairo_t* cr, int w, int h, int i);
void PaintShipBurst(cairo_t* cr, int w, int h, int i);

}  // namespace art
