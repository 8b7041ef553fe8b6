// The small polygon renderer: rotations, mirrored faces, flat lighting and
// the faces drawn back to front as paths.
#include "Mesh.h"

#include <algorithm>
#include <cmath>

namespace art {

// DrawMesh rotates the faces, sorts them by mean depth and paints them in two passes, while Lit
// gives each face a single colour from its rotated normal. Painting order alone decides what hides
// what, so faces that cut through each other are not split. In a matrix product the right-hand
// rotation acts on the model first.
V3 Mat3::operator*(const V3& v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Mat3 Mat3::operator*(const Mat3& o) const {
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) r.m[i][j] += m[i][k] * o.m[k][j];
    return r;
}

Mat3 RotX(double a) {
    const double c = std::cos(a), s = std::sin(a);
    return {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
}

Mat3 RotY(double a) {
    const double c = std::cos(a), s = std::sin(a);
    return {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
}

Mat3 RotZ(double a) {
    const double c = std::cos(a), s = std::sin(a);
    return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
}

void AddMirrored(std::vector<Face>& faces) {
    // The count is taken before the loop because the list grows inside it; otherwise the copies
    // would be mirrored in turn without end.
    const size_t n = faces.size();
    for (size_t i = 0; i < n; ++i) {
        Face f = faces[i];
        for (V3& v : f.p) v.x = -v.x;
        // Negating x flips the winding, and reversing the points restores it, so Normal yields the
        // mirror image of the original face's normal.
        std::reverse(f.p.begin(), f.p.end());
        faces.push_back(f);
    }
}

namespace {

struct Placed {
    std::vector<V3> p;   // rotated
    double depth;
    size_t order;
    const Face* face;
};

// Sums a term for every edge instead of crossing two of them, so a slightly bent polygon still
// gets an average normal. A counter-clockwise unit square in the xy plane sums to (0, 0, 2), twice
// its area, and comes out as (0, 0, 1).
V3 Normal(const std::vector<V3>& p) {
    V3 n{0, 0, 0};
    for (size_t i = 0; i < p.size(); ++i) {
        const V3& a = p[i];
        const V3& b = p[(i + 1) % p.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // Collinear points or a collapsed face have no direction; facing the viewer avoids dividing by
    // zero.
    if (len < 1e-9) return {0, 0, 1};
    return {n.x / len, n.y / len, n.z / len};
}

Rgb Lit(const Placed& f) {
    if (f.face->emissive >= 1) return f.face->colour;
    V3 n = Normal(f.p);
    if (n.z < 0) n = {-n.x, -n.y, -n.z};   // faces are two-sided
    const V3 l{-0.45, 0.55, 0.70};
    const double ll = std::sqrt(l.x * l.x + l.y * l.y + l.z * l.z);
    const double diffuse = std::max(0.0, (n.x * l.x + n.y * l.y + n.z * l.z) / ll);
    // Half vector between the light and the viewer (0, 0, 1).
    V3 hv{l.x / ll, l.y / ll, l.z / ll + 1};
    const double hl = std::sqrt(hv.x * hv.x + hv.y * hv.y + hv.z * hv.z);
    const double spec = std::pow(std::max(0.0, (n.x * hv.x + n.y * hv.y + n.z * hv.z) / hl), 24) * f.face->shine;
    // Brightness runs from 0.30 in shadow to 1.15 facing the light, where Scale clamps each
    // channel. A face looking straight at the viewer has diffuse of about 0.70 and gets about
    // 0.90.
    Rgb c = Scale(f.face->colour, 0.30 + 0.85 * diffuse);
    c = Mix(c, Rgb{1, 1, 1}, std::min(1.0, spec));
    return Mix(c, f.face->colour, f.face->emissive);
}

void PolyPath(cairo_t* cr, const std::vector<V3>& p, double cx, double cy, double scale) {
    for (size_t i = 0; i < p.size(); ++i) {
        // Model y points up and cairo's y points down, hence the minus.
        const double x = cx + p[i].x * scale, y = cy - p[i].y * scale;
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

}  // namespace

void DrawMesh(cairo_t* cr, const std::vector<Face>& faces, const Mat3& rot, double cx, double cy,
              double scale, double outline) {
    std::vector<Placed> placed;
    placed.reserve(faces.size());
    for (size_t i = 0; i < faces.size(); ++i) {
        Placed p{{}, 0, i, &faces[i]};
        for (const V3& v : faces[i].p) {
            p.p.push_back(rot * v);
            p.depth += p.p.back().z;
        }
        // The mean, not the sum, keeps faces with different point counts comparable: a triangle
        // and a quad both lying at z = 2 get depth 2.
        p.depth /= static_cast<double>(faces[i].p.size());
        placed.push_back(std::move(p));
    }
    // Larger z is nearer the viewer, so ascending order paints the farthest first. Stability keeps
    // equal depths in list order.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.depth < b.depth; });

    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The silhouette outline: every face, thick, in ink.
    SetColour(cr, Ink);
    cairo_set_line_width(cr, outline);
    // All the ink goes down before any colour, so the second pass covers the lines between faces
    // and only the outer rim survives. Half of each stroke lies outside its face: an outline of 2
    // leaves 1, less the 0.25 the hairline covers.
    for (const Placed& p : placed) {
        PolyPath(cr, p.p, cx, cy, scale);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    // The faces, back to front; a hairline of the face's own colour closes
    // the seams between neighbours.
    cairo_set_line_width(cr, 0.5);
    for (const Placed& p : placed) {
        SetColour(cr, Lit(p));
        PolyPath(cr, p.p, cx, cy, scale);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

}  // namespace art
