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

namespace {

// A billow: a lumpy middle with smaller lumps round its edge, filled flat.
void Billow(cairo_t* cr, double cx, double cy, double r, Rgb c, uint32_t seed) {
    SetColour(cr, c);
    LumpyPath(cr, cx, cy, r * 0.78, 0.1, seed);
    cairo_fill(cr);
    for (int k = 0; k < 7; ++k) {
        const double a = 2 * Pi * (k + 0.6 * Hash01(seed, k, 1)) / 7;
        const double d = r * (0.5 + 0.12 * Hash01(seed, k, 2));
        LumpyPath(cr, cx + d * std::cos(a), cy + d * std::sin(a), r * (0.34 + 0.12 * Hash01(seed, k, 3)), 0.1,
                  seed * 7 + k);
        cairo_fill(cr);
    }
}

// Fire as nested billows, each layer hotter and smaller than the one
// around it: dark smoke at the edge, then red, orange, yellow and a white
// core.  Flat layers rather than gradients, so the palette needs no dither
// and shows no screen-door pattern.
struct FireLayer {
    double scale;
    Rgb colour;
};

void Fireball(cairo_t* cr, double cx, double cy, double r, const FireLayer* layers, int n, uint32_t seed) {
    for (int k = 0; k < n; ++k) {
        if (layers[k].scale <= 0.02) continue;
        // Hotter layers ride a little up and left, toward the light.
        const double lift = (1 - layers[k].scale) * r * 0.12;
        Billow(cr, cx - lift, cy - lift, r * layers[k].scale, layers[k].colour, seed + 13 * k);
    }
}

// The flash: a near-white disc about 40 pixels across with a yellow rim
// and short rays, then the same fading to yellow as the fire shows.
void ExplosionFlash(cairo_t* cr, double cx, double cy, int i) {
    for (int k = 0; k < 12; ++k) {
        const double a = 2 * Pi * (k + 0.4 * Hash01(k, 91)) / 12;
        RayPath(cr, cx, cy, a, 14, 25 + 5 * Hash01(k, 92) - 3 * i, 2.6);
        SetColour(cr, FromBytes(255, 236, 160));
        cairo_fill(cr);
    }
    const FireLayer layers[] = {{1.0, i == 0 ? FromBytes(255, 238, 170) : FromBytes(255, 170, 60)},
                                {i == 0 ? 0.92 : 0.82, i == 0 ? FromBytes(255, 252, 230) : FromBytes(255, 226, 130)},
                                {0.66, FromBytes(255, 255, 246)}};
    Fireball(cr, cx, cy, 21 + 1.5 * i, layers, 3, 200 + i);
}

// Smoke that thins out: ever fewer, smaller puffs drifting outward, each
// with a lighter top, and a last few embers in the first smoke frames.
void ExplosionSmoke(cairo_t* cr, double cx, double cy, double t, int i) {
    const int puffs = 11 - static_cast<int>(5 * t);
    const Rgb base = Mix(FromBytes(104, 78, 70), FromBytes(66, 60, 70), t);
    const Rgb top = Mix(FromBytes(150, 120, 104), FromBytes(96, 90, 100), t);
    for (int k = 0; k < puffs; ++k) {
        const double a = 2 * Pi * (k + 0.7 * Hash01(k, 51)) / puffs + 0.3 * t;
        const double d = (13 + 11 * t) * (0.6 + 0.5 * Hash01(k, 52));
        const double pr = (9.5 - 5.5 * t) * (0.75 + 0.5 * Hash01(k, 53));
        const double x = cx + d * std::cos(a), y = cy + d * std::sin(a) - 3 * t;
        SetColour(cr, base);
        LumpyPath(cr, x, y, pr, 0.12, 300 + k);
        cairo_fill(cr);
        SetColour(cr, top);
        LumpyPath(cr, x - pr * 0.2, y - pr * 0.25, pr * 0.6, 0.12, 320 + k);
        cairo_fill(cr);
        if (t < 0.3 && Hash01(k, 54, i) < 0.5) {
            SetColour(cr, FromBytes(255, 140, 50));
            cairo_arc(cr, x + pr * 0.2, y + pr * 0.2, 1.6, 0, 2 * Pi);
            cairo_fill(cr);
        }
    }
}

}  // namespace

// Eleven frames: two near-white flash frames about 40 pixels across, four
// of fire inside darkening smoke, then smoke that thins away.  The game
// shows frames 0..9 for two ticks each.
void PaintExplosion(cairo_t* cr, int w, int h, int i) {
    const double cx = w / 2.0, cy = h / 2.0;
    if (i < 2) {
        ExplosionFlash(cr, cx, cy, i);
        return;
    }
    if (i < 6) {
        const double t = (i - 2) / 3.0;
        const FireLayer layers[] = {
            {1.0, Mix(FromBytes(150, 70, 40), FromBytes(96, 66, 62), t)},
            {0.84 - 0.12 * t, Mix(FromBytes(255, 110, 30), FromBytes(200, 60, 24), t)},
            {0.66 - 0.16 * t, Mix(FromBytes(255, 176, 50), FromBytes(250, 120, 30), t)},
            {0.46 - 0.16 * t, Mix(FromBytes(255, 236, 130), FromBytes(255, 190, 70), t)},
            {0.26 - 0.24 * t, FromBytes(255, 252, 220)},
        };
        Fireball(cr, cx, cy, 22 + 5 * t, layers, 5, 400 + i);
        return;
    }
    ExplosionSmoke(cr, cx, cy, (i - 6) / 4.0, i);
}

// A one-frame electric crackle where the barrier touches an enemy; four
// different discharges.  The halo is kept tight: a wide faint glow would be
// cut by the palette into a dull disk over the enemy.
void PaintBarrierSpark(cairo_t* cr, int w, int h, int i) {
    const double cx = w / 2.0, cy = h / 2.0;
    Glow(cr, cx, cy, 10, BarrierBlue, 1.0);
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
        SetColour(cr, Scale(BarrierBlue, 0.8));
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 1.1);
        SetColour(cr, BarrierPale);
        cairo_stroke(cr);
    }
    Glow(cr, cx, cy, 6, Rgb{1, 1, 1}, 1.0);
}

// The pieces the barrier throws off when it rises: four kinds of electric
// bolt, forked zigzags in blue-white light, so none of them reads as a
// round enemy bullet or a pointed option shot.  297 also opens the ring at
// the end of hyper mode, so it is a white-gold star that leads into the
// hyper particles.
void PaintBarrierBurst(cairo_t* cr, int w, int h, int i) {
    const double cx = w / 2.0, cy = h / 2.0;
    if (i == 3) {
        Glow(cr, cx, cy, 8, FromBytes(255, 220, 130), 1.0);
        StarPath(cr, cx, cy, 4, 12, 2.2, Pi / 4);
        SetColour(cr, FromBytes(255, 245, 210));
        cairo_fill(cr);
        Glow(cr, cx, cy, 3.5, Rgb{1, 1, 1}, 1.0);
        return;
    }
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const int forks = 3 + i;
    for (int k = 0; k < forks; ++k) {
        double a = 2 * Pi * (k + 0.5 * Hash01(i, k, 31)) / forks;
        double x = cx, y = cy;
        cairo_move_to(cr, x, y);
        for (int s = 1; s <= 4; ++s) {
            a += (s % 2 == 0 ? 0.7 : -0.7) * (0.6 + 0.6 * Hash01(i, k, s + 40));
            const double len = 3.4 + 1.2 * Hash01(i, k, s + 50);
            x += len * std::cos(a);
            y += len * std::sin(a);
            cairo_line_to(cr, x, y);
        }
        cairo_set_line_width(cr, 3.2);
        SetColour(cr, Scale(BarrierBlue, 0.75));
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 1.3);
        SetColour(cr, BarrierPale);
        cairo_stroke(cr);
    }
    Glow(cr, cx, cy, 4.5, BarrierPale, 1.0);
    Glow(cr, cx, cy, 2.5, Rgb{1, 1, 1}, 1.0);
}

// The flash over the ship when hyper mode starts: a shock ring of white
// light with long thin rays, hollow in the middle so that the ship (which
// this picture covers for nine frames) stays in sight.  Flat bands, pale
// gold outside white, so it reads as light and needs no dither.
void PaintHyperFlash(cairo_t* cr, int w, int h, int) {
    const double cx = w / 2.0, cy = h / 2.0;
    for (int k = 0; k < 24; ++k) {
        const double a = 2 * Pi * (k + 0.3 * Hash01(k, 61)) / 24;
        const bool longRay = k % 2 == 0;
        RayPath(cr, cx, cy, a, 30, longRay ? 63 : 52, longRay ? 2.6 : 1.8);
        SetColour(cr, longRay ? FromBytes(255, 246, 196) : FromBytes(200, 236, 255));
        cairo_fill(cr);
    }
    const struct {
        double radius, width;
        Rgb colour;
    } bands[] = {{44, 14, FromBytes(255, 222, 130)},
                 {44, 9, FromBytes(255, 246, 200)},
                 {44, 4, Rgb{1, 1, 1}},
                 {30, 2.5, FromBytes(210, 240, 255)}};
    for (const auto& b : bands) {
        cairo_set_line_width(cr, b.width);
        SetColour(cr, b.colour);
        cairo_arc(cr, cx, cy, b.radius, 0, 2 * Pi);
        cairo_stroke(cr);
    }
}

}  // namespace art
