// The small effects: debris, hyper particles, graze sparks and the pieces
// of the ship's destruction.
#include <cmath>
#include <vector>

#include "Mesh.h"
#include "Painters.h"

namespace art {

namespace {

// Rotation by angle a about a unit axis (Rodrigues).
Mat3 AxisRotation(V3 axis, double a) {
    const double len = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    const double x = axis.x / len, y = axis.y / len, z = axis.z / len;
    const double c = std::cos(a), s = std::sin(a), t = 1 - c;
    return {{{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
             {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
             {t * x * z - s * y, t * y * z + s * x, t * z * z + c}}};
}

// Four wreckage plates in the enemy's colours, lit a little by the fire;
// the wing pieces are purple like the wings, not a bullet's magenta.
std::vector<Face> DebrisPiece(int piece) {
    const Rgb hull = FromBytes(200, 196, 214), wing = FromBytes(150, 84, 235), metal = FromBytes(255, 140, 80);
    switch (piece) {
    case 0:
        return {{{{-6, 5, 0}, {6, 3, 0}, {-1, -6, 0}}, hull, 0.5, 0.3}};
    case 1:
        return {{{{-6, 2, 0}, {5, 4, 0}, {6, -1, 0}, {-5, -3, 0}}, wing, 0.5, 0.3}};
    case 2:
        return {{{{-5, 5, 0}, {1, 6, 0}, {2, 0, 0}, {6, -2, 0}, {3, -6, 0}, {-5, -3, 0}}, metal, 0.6, 0.3}};
    default:
        return {{{{-2, 6, 0}, {3, 5, 0}, {2, -6, 0}, {-3, -5, 0}}, hull, 0.5, 0.3},
                {{{-2, 6, 0.5}, {3, 5, 0.5}, {3, 3, 0.5}, {-2, 4, 0.5}}, wing, 0.5, 0.3}};
    }
}

}  // namespace

// Four pieces, each tumbling a quarter turn per frame about its own axis.
void PaintDebris(cairo_t* cr, int w, int h, int i) {
    const int piece = i / 4, f = i % 4;
    const V3 axes[] = {{1, 0.6, 0.2}, {0.3, 1, 0.4}, {1, -0.8, 0.3}, {-0.5, 1, 0.6}};
    const Mat3 rot = AxisRotation(axes[piece], f * Pi / 2 + 0.35) * RotZ(piece * 0.7);
    Glow(cr, w / 2.0, h / 2.0, 4, FromBytes(255, 140, 50), 0.6);
    DrawMesh(cr, DebrisPiece(piece), rot, w / 2.0, h / 2.0, 1.0, 1.5);
}

// A golden sparkle that shrinks and cools frame by frame; particles bounce
// over three neighbouring frames, the hyper-end ring runs through all.
void PaintHyperParticle(cairo_t* cr, int w, int h, int i) {
    const double cx = w / 2.0, cy = h / 2.0;
    const double t = i / 7.0;
    const Rgb c = Mix(FromBytes(255, 236, 150), FromBytes(255, 130, 40), t);
    // A tight halo: a wide faint one is cut by the palette into a brown disk.
    Glow(cr, cx, cy, 8 - 3.5 * t, c, 1.0);
    StarPath(cr, cx, cy, 4, 12 - 7 * t, 2.2 - 0.8 * t, i * 0.2);
    SetColour(cr, Mix(Rgb{1, 1, 1}, c, 0.4 + 0.4 * t));
    cairo_fill(cr);
    Glow(cr, cx, cy, 4 - 2 * t, Rgb{1, 1, 1}, 1.0);
}

// Graze sparks, 8 x 8: a white point cooling to a dim orange speck.  The
// last cell opens the ship's burst, so it is a blue-white point.
void PaintGrazeSpark(cairo_t* cr, int w, int h, int i) {
    const double cx = w / 2.0, cy = h / 2.0;
    if (i == 14) {
        Glow(cr, cx, cy, 3.5, FromBytes(170, 220, 255), 1.0);
        return;
    }
    const double t = i / 13.0;
    const Rgb c = Mix(FromBytes(255, 255, 230), FromBytes(230, 100, 30), t);
    const double arm = 3.8 - 2.4 * t;
    // The cross turns as it cools, so neighbouring frames of these few
    // pixels still differ once reduced to the palette.
    const double a = i * Pi / 7;
    const double ax = arm * std::cos(a), ay = arm * std::sin(a);
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, c);
    cairo_move_to(cr, cx - ax, cy - ay);
    cairo_line_to(cr, cx + ax, cy + ay);
    cairo_move_to(cr, cx + ay, cy - ax);
    cairo_line_to(cr, cx - ay, cy + ax);
    cairo_stroke(cr);
    Glow(cr, cx, cy, 2.6 - t, Mix(Rgb{1, 1, 1}, c, t), 1.0);
}

// Pieces of the ship: white-hot sparks with a cyan flare, cooling through
// blue to violet.  Thirty-two of them fly out over the explosion, so each
// fills most of its cell and stays white for longer than the enemy's fire:
// losing the ship must look bigger than any kill.  Saturated colours and a
// tight halo: a wide pale glow would be cut by the palette into grey discs
// that read as smoke.
void PaintShipBurst(cairo_t* cr, int w, int h, int i) {
    const double cx = w / 2.0, cy = h / 2.0;
    const double t = i / 11.0;
    // Blazing pieces as large as their cells: the ship's blue-white energy
    // at the heart, burning through gold to orange and red as they fly, so
    // the 32 of them make one fireball far larger than an enemy's.
    const double size = 7.8 - 3.6 * t;
    const Rgb outer = t < 0.5 ? Mix(FromBytes(255, 170, 60), FromBytes(255, 110, 40), t * 2)
                              : Mix(FromBytes(255, 110, 40), FromBytes(200, 60, 40), t * 2 - 1);
    const Rgb middle = Mix(FromBytes(255, 240, 170), FromBytes(255, 170, 70), t);
    const Rgb heart = Mix(FromBytes(200, 245, 255), FromBytes(255, 230, 160), t);
    StarPath(cr, cx, cy, 6, size, size * 0.72, i * 0.45);
    SetColour(cr, outer);
    cairo_fill(cr);
    StarPath(cr, cx, cy, 5, size * 0.74, size * 0.5, i * 0.45 + 0.5);
    SetColour(cr, middle);
    cairo_fill(cr);
    SetColour(cr, heart);
    cairo_arc(cr, cx, cy, size * 0.36 + 0.6, 0, 2 * Pi);
    cairo_fill(cr);
    if (t < 0.5) {
        SetColour(cr, Rgb{1, 1, 1});
        cairo_arc(cr, cx, cy, 1.6 * (1 - t), 0, 2 * Pi);
        cairo_fill(cr);
    }
}

}  // namespace art
