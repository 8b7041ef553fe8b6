// The large effects: hit spark, explosion, barrier spark and burst, and the
// hyper flash.
#include <cmath>

#include "Paint.h"
#include "Painters.h"

namespace art {

namespace {

// A closed blob whose radius wanders with a few fixed waves.
void LumpyPath(cairo_t* cr, double cx, double cy, double r, double wobble, uint32_t seed) {
    const int steps = 48;
    for (int s = 0; s < steps; ++s) {
        const double a = 2 * Pi * s / steps;
        double k = 1;
        for (uint32_t w = 0; w < 4; ++w) {
            const double phase = 2 * Pi * Hash01(seed, w);
            k += wobble / (w + 1) * std::sin((w + 3) * a + phase);
        }
        const double x = cx + r * k * std::cos(a), y = cy + r * k * std::sin(a);
        if (s == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void FillRadial(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(p, 0, inner.r, inner.g, inner.b);
    cairo_pattern_add_color_stop_rgb(p, 1, outer.r, outer.g, outer.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

}  // namespace

// Twelve frames: a white flash whose rays shoot out, thin and cool from
// yellow to orange while the core shrinks.
void PaintHitSpark(cairo_t* cr, int w, int h, int i) {
    const double cx = w / 2.0, cy = h / 2.0;
    const double t = i / 11.0;
    const Rgb ray = Mix(FromBytes(255, 250, 200), FromBytes(255, 110, 30), t);
    const double core = 6.5 * (1 - t) + 1;
    // A tight, full-strength halo while the flash lasts: a faint wide one is
    // cut by the palette into a dull tan disk with a dark ring.
    if (t < 0.6) Glow(cr, cx, cy, core * 1.35, Mix(FromBytes(255, 240, 170), FromBytes(255, 90, 20), t), 1.0);
    for (int k = 0; k < 8; ++k) {
        const double a = 2 * Pi * k / 8 + 0.3 * Hash01(k, 7);
        const double len = (7 + 8 * t) * (0.7 + 0.5 * Hash01(k, 3));
        const double start = 1 + 6 * t;
        RayPath(cr, cx, cy, a, start, start + len, 1.8 * (1 - t) + 0.7);
        SetColour(cr, ray);
        cairo_fill(cr);
    }
    SetColour(cr, Rgb{1, 1, 1});
    cairo_arc(cr, cx, cy, core * 0.6, 0, 2 * Pi);
    cairo_fill(cr);
}

// One puff of fire or smoke: hot in the middle, its edge colour outside.
void Puff(cairo_t* cr, double x, double y, double r, Rgb hot, Rgb edge, uint32_t seed) {
    LumpyPath(cr, x, y, r, 0.08, seed);
    FillRadial(cr, x - r * 0.2, y - r * 0.25, r * 1.1, hot, edge);
}

// Eleven frames: a white-hot fireball that swells, then breaks into a ring
// of puffs drifting outward, cooling from orange to dark red and shrinking
// away.
void PaintExplosion(cairo_t* cr, int w, int h, int i) {
    const double cx = w / 2.0, cy = h / 2.0;
    const double t = i / 10.0;
    const double r = 10 + 20 * (1 - (1 - t) * (1 - t));
    const Rgb hot = Mix(FromBytes(255, 250, 190), FromBytes(255, 110, 30), std::pow(t, 1.4));
    const Rgb edge = Mix(FromBytes(255, 110, 10), FromBytes(120, 16, 40), std::pow(t, 0.8));
    // Puffs on a widening ring; the middle empties as they move out.
    const int puffs = 9;
    for (int k = 0; k < puffs; ++k) {
        const double a = 2 * Pi * (k + 0.5 * Hash01(k, 5)) / puffs;
        const double d = r * (0.25 + 0.55 * t);
        const double pr = r * (0.5 - 0.34 * t) * (0.8 + 0.4 * Hash01(k, 6));
        Puff(cr, cx + d * std::cos(a), cy + d * std::sin(a), pr, hot, edge, 40 + k);
    }
    // The fireball itself while it still burns.
    if (t < 0.55) {
        const double body = r * (0.72 - 0.9 * t);
        Puff(cr, cx, cy, body, Mix(Rgb{1, 1, 1}, hot, t), Mix(FromBytes(255, 160, 40), edge, t), 90 + i);
    }
    // Sparks thrown out ahead of the cloud.
    for (int k = 0; k < 10; ++k) {
        const double a = 2 * Pi * Hash01(k, 77);
        const double d = r * (0.95 + 0.3 * Hash01(k, 78)) + 1;
        Glow(cr, cx + d * std::cos(a), cy + d * std::sin(a), 2.8 * (1 - t) + 1.4,
             Mix(FromBytes(255, 240, 150), FromBytes(255, 100, 40), t), 1.0);
    }
}

// A one-frame electric crackle where the barrier touches an enemy; four
// different discharges.  The halo is kept tight: a wide faint glow would be
// cut by the palette into a dull disk over the enemy.
void PaintBarrierSpark(cairo_t* cr, int w, int h, int i) {
    const double cx = w / 2.0, cy = h / 2.0;
    Glow(cr, cx, cy, 10, BarrierTeal, 1.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 6; ++k) {
        double a = 2 * Pi * (k + Hash01(i, k, 1) * 0.7) / 6;
        double x = cx, y = cy;
        cairo_move_to(cr, x, y);
        const int steps = 5;
        for (int s = 1; s <= steps; ++s) {
            a += (Hash01(i, k, s + 10) - 0.5) * 1.1;
            const double len = (3.5 + 1.5 * Hash01(i, k, s + 20));
            x += len * std::cos(a);
            y += len * std::sin(a);
            cairo_line_to(cr, x, y);
        }
        cairo_set_line_width(cr, 2.8);
        SetColour(cr, Scale(BarrierTeal, 0.8));
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 1.1);
        SetColour(cr, BarrierPale);
        cairo_stroke(cr);
    }
    Glow(cr, cx, cy, 6, Rgb{1, 1, 1}, 1.0);
}

// The pieces the barrier throws off when it rises: four kinds of teal
// spark, all pointed and rayed so none of them reads as a round enemy
// bullet.  297 also opens the ring at the end of hyper mode, so it is a
// white-gold star that leads into the hyper particles.
void PaintBarrierBurst(cairo_t* cr, int w, int h, int i) {
    const double cx = w / 2.0, cy = h / 2.0;
    switch (i) {
    case 0:
        Glow(cr, cx, cy, 8, BarrierTeal, 1.0);
        StarPath(cr, cx, cy, 4, 11, 2.4, -Pi / 2);
        SetColour(cr, BarrierTeal);
        cairo_fill(cr);
        StarPath(cr, cx, cy, 4, 7, 1.4, -Pi / 2);
        SetColour(cr, BarrierPale);
        cairo_fill(cr);
        break;
    case 1:
        Glow(cr, cx, cy, 7, BarrierTeal, 1.0);
        for (int k = 0; k < 8; ++k) {
            RayPath(cr, cx, cy, k * Pi / 4, 1, k % 2 == 0 ? 11 : 7.5, 1.6);
            SetColour(cr, k % 2 == 0 ? BarrierPale : BarrierTeal);
            cairo_fill(cr);
        }
        break;
    case 2:
        Glow(cr, cx, cy, 8, BarrierTeal, 1.0);
        StarPath(cr, cx, cy, 6, 10, 3.2, -Pi / 2);
        SetColour(cr, BarrierTeal);
        cairo_fill(cr);
        StarPath(cr, cx, cy, 6, 6, 2.0, -Pi / 2);
        SetColour(cr, BarrierPale);
        cairo_fill(cr);
        break;
    default:
        Glow(cr, cx, cy, 8, FromBytes(255, 220, 130), 1.0);
        StarPath(cr, cx, cy, 4, 12, 2.2, Pi / 4);
        SetColour(cr, FromBytes(255, 245, 210));
        cairo_fill(cr);
        break;
    }
    Glow(cr, cx, cy, 3.5, Rgb{1, 1, 1}, 1.0);
}

// The flash over the ship when hyper mode starts: a golden burst of rays
// around a white-hot centre, inside a shock ring.
void PaintHyperFlash(cairo_t* cr, int w, int h, int) {
    const double cx = w / 2.0, cy = h / 2.0;
    cairo_pattern_t* light = cairo_pattern_create_radial(cx, cy, 0, cx, cy, 50);
    cairo_pattern_add_color_stop_rgba(light, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(light, 0.35, 1, 0.92, 0.6, 1);
    cairo_pattern_add_color_stop_rgba(light, 0.75, 1, 0.66, 0.2, 0.9);
    cairo_pattern_add_color_stop_rgba(light, 1, 0.9, 0.35, 0.1, 0.35);
    cairo_set_source(cr, light);
    cairo_arc(cr, cx, cy, 50, 0, 2 * Pi);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
    cairo_set_line_width(cr, 5);
    SetColour(cr, FromBytes(255, 230, 150));
    cairo_arc(cr, cx, cy, 52, 0, 2 * Pi);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2);
    SetColour(cr, Rgb{1, 1, 1});
    cairo_arc(cr, cx, cy, 52, 0, 2 * Pi);
    cairo_stroke(cr);
    for (int k = 0; k < 16; ++k) {
        const double a = 2 * Pi * k / 16 + (k % 2) * 0.1;
        const double len = (k % 2 == 0) ? 60 : 44;
        RayPath(cr, cx, cy, a, 6, len, k % 2 == 0 ? 4.5 : 3);
        SetColour(cr, k % 2 == 0 ? FromBytes(255, 250, 220) : FromBytes(255, 210, 110));
        cairo_fill(cr);
    }
    Glow(cr, cx, cy, 26, Rgb{1, 1, 1}, 1.0);
}

}  // namespace art
