// Enemy bullets, their vanishing sprites, and the item crystal.
#include <cmath>
#include <vector>

#include "Mesh.h"
#include "Painters.h"

namespace art {

namespace {

const Rgb BulletBody = FromBytes(255, 40, 120);
const Rgb BulletRim = FromBytes(150, 10, 70);
const Rgb CrystalA = FromBytes(150, 80, 255);
const Rgb CrystalB = FromBytes(70, 120, 255);

// A six-sided bipyramid, taller above its girdle than below, like a cut gem.
std::vector<Face> CrystalModel() {
    std::vector<Face> f;
    const V3 top{0, 12.5, 0}, bottom{0, -11.5, 0};
    for (int k = 0; k < 6; ++k) {
        const double a0 = 2 * Pi * k / 6, a1 = 2 * Pi * (k + 1) / 6;
        const V3 p0{7.5 * std::cos(a0), 1.5, 7.5 * std::sin(a0)};
        const V3 p1{7.5 * std::cos(a1), 1.5, 7.5 * std::sin(a1)};
        const Rgb c = (k % 2 == 0) ? CrystalA : CrystalB;
        f.push_back({{top, p0, p1}, Mix(c, Rgb{1, 1, 1}, 0.15), 0.7, 0.35});
        f.push_back({{bottom, p1, p0}, c, 0.3, 0.3});
    }
    return f;
}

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

// A bullet dissolving over 16 frames: the body opens into a widening ring
// that thins and fades while sparks fly off.
void PaintVanish(cairo_t* cr, int w, int h, int i) {
    const double cx = w / 2.0, cy = h / 2.0;
    const double t = i / 15.0;
    const double fade = 1.0 - 0.7 * t;
    const Rgb ring = Mix(FromBytes(255, 120, 190), FromBytes(130, 60, 170), t);
    if (i < 4) {
        SetColour(cr, Scale(BulletBody, 1.0 - 0.15 * i));
        cairo_arc(cr, cx, cy, 6.2 - i * 0.8, 0, 2 * Pi);
        cairo_fill(cr);
        SetColour(cr, Rgb{1, 1, 1});
        cairo_arc(cr, cx, cy, 3.2 - i * 0.6, 0, 2 * Pi);
        cairo_fill(cr);
    }
    cairo_set_line_width(cr, 2.2 - 1.2 * t);
    SetColour(cr, Scale(ring, fade));
    cairo_arc(cr, cx, cy, 3.5 + 3.8 * t, 0, 2 * Pi);
    cairo_stroke(cr);
    for (int k = 0; k < 6; ++k) {
        const double a = 2 * Pi * k / 6 + 0.4;
        const double r = 2.5 + 5.0 * t;
        Glow(cr, cx + r * std::cos(a), cy + r * std::sin(a), 1.9 - 0.6 * t, Scale(FromBytes(255, 200, 235), fade),
             1.0);
    }
}

// The item: a violet crystal turning about its upright axis.  The strip is
// played back and forth, so the eight frames cover one facet's worth of turn.
void PaintItem(cairo_t* cr, int w, int h, int i) {
    static const std::vector<Face> crystal = CrystalModel();
    const double cx = w / 2.0, cy = h / 2.0;
    Glow(cr, cx, cy, 14, FromBytes(140, 110, 255), 0.55);
    const double yaw = i * (Pi / 3) / 8;
    DrawMesh(cr, crystal, RotX(0.35) * RotY(yaw), cx, cy, 1.12, 1.6);
    const double glint = 0.4 + 0.6 * std::fabs(std::cos(Pi * i / 7));
    Glow(cr, cx - 2, cy - 5, 3.2 * glint + 0.8, Rgb{1, 1, 1}, 1.0);
}

}  // namespace art
