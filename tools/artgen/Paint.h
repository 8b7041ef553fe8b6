// Small drawing helpers shared by the shape painters.
#pragma once

#include <cairo.h>
#include <cstdint>

namespace art {

struct Rgb {
    double r, g, b;
};

constexpr double Pi = 3.14159265358979323846;

// The outline colour: dark enough to read as black, but never the colour key.
constexpr Rgb Ink{8 / 255.0, 8 / 255.0, 12 / 255.0};

// The barrier's electric blue and its white-blue light: apart from the
// magenta enemy bullets it has to be read past, and from the option shots'
// green and orange; its pieces are bolts, never the shots' points.
constexpr Rgb BarrierBlue{70 / 255.0, 176 / 255.0, 255 / 255.0};
constexpr Rgb BarrierPale{215 / 255.0, 242 / 255.0, 255 / 255.0};

Rgb Mix(Rgb a, Rgb b, double t);
Rgb Scale(Rgb c, double k);
Rgb FromBytes(int r, int g, int b);

void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);

// Soft round glow: colour at the centre fading to nothing at radius r.
void Glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha);

// A shaded ball: bright highlight at the upper left, dark rim.
void Ball(cairo_t* cr, double cx, double cy, double r, Rgb c);

// A star of n sharp rays around (cx, cy), first ray at angle a0.
void StarPath(cairo_t* cr, double cx, double cy, int n, double outer, double inner, double a0);

// A ring between two radii, filled even-odd.
void RingPath(cairo_t* cr, double cx, double cy, double outer, double inner);

// Thin tapered streak from the centre outward along angle a.
void RayPath(cairo_t* cr, double cx, double cy, double a, double r0, double r1, double width);

// Deterministic hash noise in [0, 1).
double Hash01(uint32_t a, uint32_t b = 0, uint32_t c = 0);

// Fills the current path with the colour, then strokes it with the dark
// outline underneath (drawn first so the fill stays clean).
void FillOutlined(cairo_t* cr, Rgb fill, double outline);

}  // namespace art
