// The ship and the enemy: banking polygon models with engine glows.
#include <cmath>
#include <vector>

#include "Craft.h"
#include "Mesh.h"
#include "Painters.h"

namespace art {

namespace {

const Rgb Hull = FromBytes(226, 232, 242);
const Rgb HullShade = FromBytes(168, 180, 204);
const Rgb Trim = FromBytes(46, 104, 222);
const Rgb TrimDark = FromBytes(30, 62, 150);
const Rgb Glass = FromBytes(90, 214, 255);
const Rgb Accent = FromBytes(236, 60, 70);

// One side of the ship (x < 0); the other is its mirror image.
std::vector<Face> ShipHalf() {
    std::vector<Face> f;
    // Fuselage: a ridge along x = 0 sloping to the side edges.
    const double st[][3] = {{21, 0, 1.5}, {12, 3.4, 4.2}, {2, 4.6, 5.2}, {-10, 5.0, 4.6}, {-18, 3.8, 2.8}};
    for (int i = 0; i < 4; ++i) {
        f.push_back({{{-st[i][1], st[i][0], 0}, {0, st[i][0], st[i][2]}, {0, st[i + 1][0], st[i + 1][2]},
                      {-st[i + 1][1], st[i + 1][0], 0}},
                     i == 0 ? HullShade : Hull, 0.5});
    }
    // Main wing: a white leading half and a blue trailing half.
    f.push_back({{{-4.6, 5, 1}, {-21, -8.5, 0}, {-21, -10.5, 0}, {-4.9, -3, 1}}, Hull, 0.4});
    f.push_back({{{-4.9, -3, 1}, {-21, -10.5, 0}, {-21, -13, 0}, {-14, -13.5, 0.3}, {-5, -11.5, 1}}, Trim, 0.3});
    // Wing-tip fins, standing up: they show when the ship banks.
    f.push_back({{{-21, -7.5, 0}, {-21.5, -12, 4.5}, {-21.5, -14, 4.5}, {-21, -13, 0}}, Accent, 0.2});
    // Canards.
    f.push_back({{{-3.2, 14, 2.2}, {-9, 8.5, 1.4}, {-9, 6.5, 1.4}, {-3.8, 7.5, 2.8}}, Trim, 0.3});
    // Tail fins, canted outward.
    f.push_back({{{-3.6, -5, 4.0}, {-6.2, -16, 9.5}, {-6.2, -18.5, 9.5}, {-3.8, -17, 3.2}}, TrimDark, 0.3});
    // Engine pods beside the tail.
    f.push_back({{{-5, -9, 3.2}, {-8, -10, 1.5}, {-8, -18.5, 1.5}, {-5, -19, 3.0}}, HullShade, 0.4});
    return f;
}

std::vector<Face> Canopy() {
    const V3 front{0, 15, 4.3}, back{0, 2.5, 5.6}, top{0, 8.5, 7.4}, left{-2.9, 8.5, 5.0}, right{2.9, 8.5, 5.0};
    return {{{front, left, top}, Glass, 1.0},
            {{front, top, right}, Glass, 1.0},
            {{left, back, top}, FromBytes(40, 120, 200), 0.8},
            {{top, back, right}, FromBytes(40, 120, 200), 0.8}};
}

const std::vector<Face>& ShipModel() {
    static const std::vector<Face> model = [] {
        std::vector<Face> f = ShipHalf();
        AddMirrored(f);
        for (const Face& c : Canopy()) f.push_back(c);
        return f;
    }();
    return model;
}

// Engine flames below the tail, at the rolled positions of the nozzles.
void ShipFlames(cairo_t* cr, double cx, double cy, double scale, double roll) {
    for (int side = -1; side <= 1; side += 2) {
        const V3 n = RotY(roll) * V3{side * 6.5, -19, 1.5};
        const double x = cx + n.x * scale, y = cy - n.y * scale;
        Glow(cr, x, y + 2 * scale, 4.2 * scale, FromBytes(255, 150, 60), 0.9);
        cairo_save(cr);
        cairo_move_to(cr, x - 1.8 * scale, y);
        cairo_curve_to(cr, x - 1.6 * scale, y + 3 * scale, x - 0.6 * scale, y + 5 * scale, x, y + 7 * scale);
        cairo_curve_to(cr, x + 0.6 * scale, y + 5 * scale, x + 1.6 * scale, y + 3 * scale, x + 1.8 * scale, y);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + 7 * scale);
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 0.92);
        cairo_pattern_add_color_stop_rgb(p, 0.5, 1, 0.82, 0.35);
        cairo_pattern_add_color_stop_rgb(p, 1, 1, 0.45, 0.1);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    }
}

const Rgb EnemyHull = FromBytes(158, 158, 176);
// Purple wings: well away from the enemy bullets' magenta, so a craft
// never reads as a cluster of shots.
const Rgb EnemyWing = FromBytes(118, 52, 196);
const Rgb EnemyPanel = FromBytes(250, 120, 70);
const Rgb EnemyDark = FromBytes(70, 64, 92);

// The enemy's own left half, nose toward +y (it is turned round when drawn):
// a steel hull between purple crescent wings whose claws reach forward.
std::vector<Face> EnemyHalf() {
    std::vector<Face> f;
    const double st[][3] = {{21, 0, 2}, {10, 4.5, 5.5}, {-4, 6, 6.5}, {-15, 3.5, 3}};
    for (int i = 0; i < 3; ++i) {
        f.push_back({{{-st[i][1], st[i][0], 0}, {0, st[i][0], st[i][2]}, {0, st[i + 1][0], st[i + 1][2]},
                      {-st[i + 1][1], st[i + 1][0], 0}},
                     EnemyHull, 0.5});
    }
    // Crescent wing with a forward claw.
    f.push_back({{{-5.5, 6, 1}, {-12, 9, 0.5}, {-19, 17, 0}, {-17.5, 8, 0}, {-22.5, -5, 0}, {-14, -6.5, 0.3},
                  {-6, -10, 1}},
                 EnemyWing, 0.4});
    // Orange armour plate on the wing.
    f.push_back({{{-7, 4, 1.6}, {-12.5, 6, 1.3}, {-16, -2.5, 1.2}, {-8, -6, 1.6}}, EnemyPanel, 0.5});
    // Rear spike fins, standing up.
    f.push_back({{{-3.5, -5, 5.5}, {-7.5, -16, 8.5}, {-8, -18.5, 7.5}, {-4, -13, 3.5}}, EnemyDark, 0.3});
    return f;
}

const std::vector<Face>& EnemyModel() {
    static const std::vector<Face> model = [] {
        std::vector<Face> f = EnemyHalf();
        AddMirrored(f);
        // The eye: a glowing green dome toward the nose.
        const V3 a{0, 13, 4.6}, b{-3.2, 7, 6.0}, c{3.2, 7, 6.0}, d{0, 3, 7};
        f.push_back({{a, b, d}, FromBytes(120, 255, 120), 1.0, 0.7});
        f.push_back({{a, d, c}, FromBytes(200, 255, 170), 1.0, 0.7});
        return f;
    }();
    return model;
}

void EnemyEngines(cairo_t* cr, double cx, double cy, double scale, double roll) {
    // Model y is negated by the half turn, so the exhaust sits above the hull.
    for (int side = -1; side <= 1; side += 2) {
        const V3 n = RotY(roll) * V3{side * 3.0, -16.5, 2};
        Glow(cr, cx - n.x * scale, cy + n.y * scale, 5 * scale, FromBytes(255, 90, 60), 0.9);
        Glow(cr, cx - n.x * scale, cy + n.y * scale, 2.2 * scale, FromBytes(255, 230, 160), 1.0);
    }
}

// The ship is hit only at the centre pixel of its cell, so that pixel
// carries a bright core in a dark ring, in every bank frame: the player
// dodges with it.  Drawn pixel for pixel so the palette keeps it crisp.
void HitCore(cairo_t* cr, int cx, int cy) {
    SetColour(cr, Ink);
    cairo_rectangle(cr, cx - 2, cy - 1, 5, 3);
    cairo_rectangle(cr, cx - 1, cy - 2, 3, 1);
    cairo_rectangle(cr, cx - 1, cy + 2, 3, 1);
    cairo_fill(cr);
    SetColour(cr, FromBytes(120, 235, 255));
    cairo_rectangle(cr, cx - 1, cy, 3, 1);
    cairo_rectangle(cr, cx, cy - 1, 1, 3);
    cairo_fill(cr);
    SetColour(cr, Rgb{1, 1, 1});
    cairo_rectangle(cr, cx, cy, 1, 1);
    cairo_fill(cr);
}

}  // namespace

double BankRoll(int frame) { return (frame - 3) * 13.0 * Pi / 180.0; }

void DrawShipAt(cairo_t* cr, double cx, double cy, double scale, double roll) {
    ShipFlames(cr, cx, cy, scale, roll);
    DrawMesh(cr, ShipModel(), RotY(roll), cx, cy, scale, 1.7 * std::max(1.0, scale * 0.8));
}

void DrawEnemyAt(cairo_t* cr, double cx, double cy, double scale, double roll) {
    EnemyEngines(cr, cx, cy, scale, roll);
    // A half turn in the picture plane points the nose down.
    DrawMesh(cr, EnemyModel(), RotZ(Pi) * RotY(roll), cx, cy, scale, 1.7 * std::max(1.0, scale * 0.8));
}

void PaintShip(cairo_t* cr, int w, int h, int i) {
    DrawShipAt(cr, w / 2.0, h / 2.0 - 1, 1.0, BankRoll(i));
    HitCore(cr, w / 2, h / 2);
}

void PaintEnemy(cairo_t* cr, int w, int h, int i) { DrawEnemyAt(cr, w / 2.0, h / 2.0 + 1, 1.0, BankRoll(i)); }

}  // namespace art
