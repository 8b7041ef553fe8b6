// What flies with the ship: the invulnerability shield, the options and
// the barrier ring around them.
#include <cmath>

#include "Paint.h"
#include "Painters.h"

namespace art {

namespace {

const Rgb ShieldBlue = FromBytes(110, 220, 255);

}  // namespace

// 157 is a fresh, full shield; each later frame is thinner, smaller and
// dimmer, so the player sees the protection running out.
void PaintShield(cairo_t* cr, int w, int h, int i) {
    const double cx = w / 2.0, cy = h / 2.0;
    const double strength = 1.0 - i * 0.19;
    const double r = 22.5 - i * 0.9;
    const double thick = 3.6 - i * 0.55;
    // Outer haze, then the bright band with a white inner edge.
    cairo_set_line_width(cr, thick + 2.5);
    SetColour(cr, Scale(ShieldBlue, 0.55 * strength + 0.2));
    cairo_arc(cr, cx, cy, r - thick / 2, 0, 2 * Pi);
    cairo_stroke(cr);
    cairo_set_line_width(cr, thick);
    SetColour(cr, Mix(ShieldBlue, Rgb{1, 1, 1}, 0.2 * strength));
    cairo_arc(cr, cx, cy, r - thick / 2, 0, 2 * Pi);
    cairo_stroke(cr);
    cairo_set_line_width(cr, std::max(0.8, thick * 0.35));
    SetColour(cr, Rgb{1, 1, 1}, 0.5 + 0.5 * strength);
    cairo_arc(cr, cx, cy, r - thick * 0.75, Pi * 1.05, Pi * 1.75);
    cairo_stroke(cr);
    // Energy nodes around the ring; fewer survive as the shield weakens.
    const int nodes = 8 - i;
    for (int k = 0; k < nodes; ++k) {
        const double a = -Pi / 2 + 2 * Pi * k / 8 + Pi / 8;
        Glow(cr, cx + std::cos(a) * (r - thick / 2), cy + std::sin(a) * (r - thick / 2), 3.2, Rgb{1, 1, 1},
             0.9 * strength + 0.1);
    }
}

// The option: a cyan energy core in a steel shell, ringed by a tilted gold
// orbit so it reads apart from the shots it fires.
void PaintOption(cairo_t* cr, int w, int h, int) {
    const double cx = w / 2.0, cy = h / 2.0;
    Glow(cr, cx, cy, 14, FromBytes(80, 200, 255), 0.6);
    auto orbit = [&](double from, double to) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 1.0, 0.42);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 13, from, to);
        cairo_restore(cr);
        cairo_set_line_width(cr, 4.2);
        SetColour(cr, Ink);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 2.2);
        SetColour(cr, FromBytes(255, 200, 80));
        cairo_stroke(cr);
    };
    orbit(Pi, 2 * Pi);   // the far half, behind the shell
    Ball(cr, cx, cy, 8, FromBytes(150, 170, 200));
    Ball(cr, cx, cy, 4.6, FromBytes(90, 235, 255));
    Glow(cr, cx - 1.2, cy - 1.2, 2.8, Rgb{1, 1, 1}, 1.0);
    orbit(0, Pi);        // the near half, in front
}

// The barrier: a broad shell of electric light round the option, two
// bright rings with four white arcs rotating a quarter of their spacing
// per frame, and a transparent middle so the option shows.  Solid bands:
// a faint wide glow would turn into a dull disc in the palette.
void PaintBarrier(cairo_t* cr, int w, int h, int i) {
    const double cx = w / 2.0, cy = h / 2.0, r = 12.5;
    cairo_set_line_width(cr, 6.5);
    SetColour(cr, Scale(BarrierBlue, 0.45));
    cairo_arc(cr, cx, cy, r, 0, 2 * Pi);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2.2);
    SetColour(cr, BarrierBlue);
    cairo_arc(cr, cx, cy, r, 0, 2 * Pi);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.0);
    SetColour(cr, BarrierPale);
    cairo_arc(cr, cx, cy, r + 2.6, 0, 2 * Pi);
    cairo_stroke(cr);
    const double spin = i * (Pi / 2) / 4;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 4; ++k) {
        const double a = spin + k * Pi / 2;
        cairo_set_line_width(cr, 4.6);
        SetColour(cr, BarrierPale);
        cairo_arc(cr, cx, cy, r, a, a + 0.8);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 2.0);
        SetColour(cr, Rgb{1, 1, 1});
        cairo_arc(cr, cx, cy, r, a + 0.1, a + 0.7);
        cairo_stroke(cr);
    }
}

}  // namespace art
