// A tiny flat-shaded polygon renderer for the craft, the item crystal and
// the debris: faces are sorted back to front, lit from the upper left and
// drawn with one dark silhouette outline.
//
// Model space: x to the right, y forward (up on the screen), z toward the
// viewer, in pixels.
#pragma once

#include <cairo.h>
#include <vector>

#include "Paint.h"

namespace art {

struct V3 {
    double x, y, z;
};

struct Face {
    std::vector<V3> p;
    Rgb colour;
    double shine = 0.3;     // strength of the specular highlight
    double emissive = 0;    // 1 = unlit, glows with its own colour
};

struct Mat3 {
    double m[3][3];
    V3 operator*(const V3& v) const;
    Mat3 operator*(const Mat3& o) const;
};

Mat3 RotX(double a);   // pitch: nose toward the viewer for a > 0
Mat3 RotY(double a);   // roll: a < 0 dips the left side away from the viewer
Mat3 RotZ(double a);   // turn in the picture plane, counter-clockwise on screen

// Mirrors a face list across x = 0 and appends the mirrored copies.
void AddMirrored(std::vector<Face>& faces);

void DrawMesh(cairo_t* cr, const std::vector<Face>& faces, const Mat3& rot, double cx, double cy,
              double scale, double outline);

}  // namespace art
