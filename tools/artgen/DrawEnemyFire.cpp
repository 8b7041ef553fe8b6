// Enemy bullets, their vanishing sprites, and the item crystal.
#include <algorithm>
#include <cmath>

#include "Paint.h"
#include "Painters.h"

namespace art {

namespace {

const Rgb BulletBody = FromBytes(255, 40, 120);
const Rgb BulletRim = FromBytes(150, 10, 70);

}  // namespace

// Bright orb in a dark rim with a white core (the dangerous part), and a
// glint running round the rim once per 16-frame loop.
void PaintEnemyBullet(cairo_t* cr, int w, int h, int i) {
    const double cx = w / 2.0, cy = h / 2.0;
    const double pulse = 0.5 + 0.5 * std::cos(2 * Pi * i / 8);
    SetColour(cr, Ink);
    cairo_arc(cr, cx, cy, 7.6, 0, 2 * Pi);
    cairo_fill(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 1, cx, cy, 6.6);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.75, 0.88);
    cairo_pattern_add_color_stop_rgb(p, 0.55, BulletBody.r, BulletBody.g, BulletBody.b);
    cairo_pattern_add_color_stop_rgb(p, 1, BulletRim.r, BulletRim.g, BulletRim.b);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, 6.6, 0, 2 * Pi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    SetColour(cr, Rgb{1, 1, 1});
    cairo_arc(cr, cx, cy, 2.9 + 0.6 * pulse, 0, 2 * Pi);
    cairo_fill(cr);
    const double a = 2 * Pi * i / 16;
    Glow(cr, cx + 4.6 * std::cos(a), cy + 4.6 * std::sin(a), 2.4, FromBytes(255, 230, 245), 1.0);
}

// A bullet dissolving over 16 frames: from the first frame on it is a
// hollow ring (a filled disc would still read as a live bullet) that
// widens, thins and breaks up, light to the last.
void PaintVanish(cairo_t* cr, int w, int h, int i) {
    const double cx = w / 2.0, cy = h / 2.0;
    const double t = i / 15.0;
    // The ring stays light and breaks into ever shorter dashes as it
    // widens: it thins away into the dark rather than darkening into a hole.
    const Rgb ring = Mix(FromBytes(255, 150, 210), FromBytes(255, 205, 235), t);
    const double r = 4.5 + 2.8 * t;
    const int dashes = 8;
    const double lit = (1.0 - 0.85 * t) * (2 * Pi * r / dashes);
    const double dash[] = {lit, 2 * Pi * r / dashes - lit};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 2.2 - 1.0 * t);
    SetColour(cr, ring);
    cairo_arc(cr, cx, cy, r, 0, 2 * Pi);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    if (i < 4) {
        // A white inner edge while the ring is fresh.
        cairo_set_line_width(cr, 1.0);
        SetColour(cr, Mix(Rgb{1, 1, 1}, ring, 0.25 * i));
        cairo_arc(cr, cx, cy, r - 1.6, 0, 2 * Pi);
        cairo_stroke(cr);
    }
}

// The item: a small hollow crystal turning about its upright axis, drawn as
// a light outline with one bright facet, so that a crowd of items over the
// ship still lets the ship (and its hit point) show through.  The visible
// crystal is about 12 x 16 pixels of its 32-pixel cell.  The strip is played
// back and forth, so the eight frames cover one facet's worth of turn.
void PaintItem(cairo_t* cr, int w, int h, int i) {
    const double cx = w / 2.0, cy = h / 2.0;
    const double yaw = i * (Pi / 3) / 8;
    const double radius = 5.0, tipTop = -7.0, tipBottom = 6.6, girdle = -1.6, tilt = 1.1;
    // Girdle corners seen from the front: x across, y a little lower in front.
    struct P {
        double x, y, depth;
    };
    P g[7];
    for (int k = 0; k <= 6; ++k) {
        const double a = 2 * Pi * k / 6 + yaw;
        g[k] = {cx + radius * std::cos(a), cy + girdle + tilt * std::sin(a), std::sin(a)};
    }
    const double top = cy + tipTop, bottom = cy + tipBottom;
    double left = cx, right = cx;
    for (const P& p : g) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The silhouette: a dark outline, then a light violet edge.
    auto silhouette = [&] {
        cairo_move_to(cr, cx, top);
        cairo_line_to(cr, left, cy + girdle);
        cairo_line_to(cr, cx, bottom);
        cairo_line_to(cr, right, cy + girdle);
        cairo_close_path(cr);
    };
    // Of the upper facets toward the viewer, the one facing the light at
    // the upper left is lit.
    int lit = -1;
    double best = -1e9;
    for (int k = 0; k < 6; ++k) {
        const double mid = 2 * Pi * (k + 0.5) / 6 + yaw;
        const double facing = std::sin(mid) - 0.6 * std::cos(mid);
        if (std::sin(mid) > 0 && facing > best) {
            best = facing;
            lit = k;
        }
    }
    // The dark outline lies outside the edge only: inside, the crystal is
    // clear.
    silhouette();
    cairo_set_line_width(cr, 3.0);
    SetColour(cr, Ink);
    cairo_stroke(cr);
    silhouette();
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // The lit facet, and the girdle and the edges to its corners; the rest
    // of the crystal stays clear.
    cairo_move_to(cr, cx, top);
    cairo_line_to(cr, g[lit].x, g[lit].y);
    cairo_line_to(cr, g[lit + 1].x, g[lit + 1].y);
    cairo_close_path(cr);
    SetColour(cr, FromBytes(236, 228, 255));
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.0);
    SetColour(cr, FromBytes(150, 120, 250));
    cairo_move_to(cr, left, cy + girdle);
    for (const P& p : g) {
        if (p.depth >= 0) cairo_line_to(cr, p.x, p.y);
    }
    cairo_line_to(cr, right, cy + girdle);
    cairo_stroke(cr);
    silhouette();
    cairo_set_line_width(cr, 1.3);
    SetColour(cr, FromBytes(196, 170, 255));
    cairo_stroke(cr);
    const double glint = 0.5 + 0.5 * std::fabs(std::cos(Pi * i / 7));
    Glow(cr, cx - 1.5, cy - 4, 1.2 + 1.2 * glint, Rgb{1, 1, 1}, 1.0);
}

}  // namespace art
