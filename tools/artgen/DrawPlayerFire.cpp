// The player's fire: the main bolt, the option shots and the bomb shards.
#include <cmath>

#include "Paint.h"
#include "Painters.h"

namespace art {

namespace {

// A rounded vertical capsule.
void Capsule(cairo_t* cr, double cx, double top, double bottom, double halfWidth) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, top + halfWidth, halfWidth, Pi, 2 * Pi);
    cairo_arc(cr, cx, bottom - halfWidth, halfWidth, 0, Pi);
    cairo_close_path(cr);
}

void VerticalGlow(cairo_t* cr, double cx, double top, double bottom, double halfWidth, Rgb c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - halfWidth, 0, cx + halfWidth, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    Capsule(cr, cx, top, bottom, halfWidth);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

}  // namespace

// Four pulse stages, 167 the slimmest and 170 the fullest: a white-hot core
// in a cyan sheath with a bright head.
void PaintMainShot(cairo_t* cr, int w, int h, int i) {
    const double cx = w / 2.0;
    const double grow = i / 3.0;
    const double top = 2, bottom = h - 6 + 4 * grow;
    VerticalGlow(cr, cx, top, bottom, 5.5 + 2.2 * grow, FromBytes(40, 170, 255), 0.85);
    SetColour(cr, FromBytes(90, 210, 255));
    Capsule(cr, cx, top + 1, bottom - 3, 2.6 + 0.9 * grow);
    cairo_fill(cr);
    SetColour(cr, FromBytes(230, 250, 255));
    Capsule(cr, cx, top + 2, bottom - 8, 1.2 + 0.5 * grow);
    cairo_fill(cr);
    Glow(cr, cx, top + 6, 5 + 2 * grow, Rgb{1, 1, 1}, 0.9);
}

// Ten-frame loops: a four-pointed spark turning 9 degrees a frame (a quarter
// turn per loop) around a pulsing core; 171.. orange, 181.. green.
void PaintOptionShot(cairo_t* cr, int w, int h, int i) {
    const bool second = i >= 10;
    const int f = i % 10;
    const double cx = w / 2.0, cy = h / 2.0;
    const Rgb outer = second ? FromBytes(90, 255, 110) : FromBytes(255, 160, 40);
    const Rgb inner = second ? FromBytes(210, 255, 200) : FromBytes(255, 240, 170);
    const double pulse = 0.5 + 0.5 * std::cos(2 * Pi * f / 10);
    Glow(cr, cx, cy, 7.5, outer, 0.8);
    StarPath(cr, cx, cy, 4, 7.2, 2.2, f * Pi / 20);
    SetColour(cr, outer);
    cairo_fill(cr);
    StarPath(cr, cx, cy, 4, 5.0, 1.4, f * Pi / 20);
    SetColour(cr, inner);
    cairo_fill(cr);
    Glow(cr, cx, cy, 2.6 + 1.2 * pulse, Rgb{1, 1, 1}, 1.0);
}

// A white-hot saw disc with eight teeth and a gold rim, filling its cell:
// larger, whiter and round where the option shots are small orange
// four-pointed sparks, so a bomb's spiral never reads as ordinary fire.
// Eight-fold, so an eighth of a tooth's turn per frame loops without a jump.
void PaintBombShard(cairo_t* cr, int w, int h, int i) {
    const double cx = w / 2.0, cy = h / 2.0;
    const double spin = i * (Pi / 4) / 8;
    // Rays out to the cell's edges and corners, so each shard fills its
    // whole 16 pixels and the spiral of them reads as one big blast.
    for (int k = 0; k < 8; ++k) {
        const double a = spin + k * Pi / 4;
        RayPath(cr, cx, cy, a, 3, k % 2 == 0 ? 8.0 : 11.0, 2.4);
        SetColour(cr, FromBytes(255, 214, 110));
        cairo_fill(cr);
    }
    Glow(cr, cx, cy, 7.2, FromBytes(255, 226, 130), 1.0);
    StarPath(cr, cx, cy, 8, 7.2, 5.2, spin + Pi / 8);
    SetColour(cr, FromBytes(255, 250, 228));
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.3);
    SetColour(cr, FromBytes(255, 180, 60));
    cairo_arc(cr, cx, cy, 4.3, 0, 2 * Pi);
    cairo_stroke(cr);
    SetColour(cr, Rgb{1, 1, 1});
    cairo_arc(cr, cx, cy, 3.0, 0, 2 * Pi);
    cairo_fill(cr);
}

}  // namespace art
