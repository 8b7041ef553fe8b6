// The painters' shared helpers: colour mixing, glows, balls, star, ring and
// ray paths, outlined fills and a hash for repeatable noise.
#include "Paint.h"

#include <cmath>

namespace art {

// The path helpers only add to the current path and leave painting to the caller, while Glow, Ball
// and FillOutlined paint at once and use the path up. Glow and Ball begin with an arc, which cairo
// joins to any current point, so they expect an empty path. The painting helpers also leave their
// last colour or pattern as the context's source.
Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(Rgb c, double k) {
    // Factors above 1 are allowed, so bright channels saturate at 1 instead of leaving the range;
    // Mix has no such clamp and relies on t lying in 0 to 1.
    auto clamp = [](double v) { return v < 0 ? 0.0 : (v > 1 ? 1.0 : v); };
    return {clamp(c.r * k), clamp(c.g * k), clamp(c.b * k)};
}

Rgb FromBytes(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

void SetColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void Glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    if (r <= 0 || alpha <= 0) return;
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.6, c.r, c.g, c.b, alpha * 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * Pi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Ball(cairo_t* cr, double cx, double cy, double r, Rgb c) {
    // The small inner circle is shifted up and left but stays inside the outer one, which places
    // the highlight off centre while the dark stop still follows the rim.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r);
    const Rgb hi = Mix(c, Rgb{1, 1, 1}, 0.75);
    const Rgb lo = Scale(c, 0.35);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.45, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    // The ink disc is 0.8 larger and painted first, so the ball on top leaves a thin ring of it
    // showing.
    cairo_arc(cr, cx, cy, r + 0.8, 0, 2 * Pi);
    SetColour(cr, Ink);
    cairo_fill(cr);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * Pi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void StarPath(cairo_t* cr, double cx, double cy, int n, double outer, double inner, double a0) {
    for (int i = 0; i < 2 * n; ++i) {
        // Points alternate between the two radii in steps of Pi / n: n = 4 gives 8 points 45
        // degrees apart, the even ones on outer.
        const double a = a0 + Pi * i / n;
        const double r = (i % 2 == 0) ? outer : inner;
        const double x = cx + r * std::cos(a);
        const double y = cy + r * std::sin(a);
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void RingPath(cairo_t* cr, double cx, double cy, double outer, double inner) {
    // The rule stays set on the context after the return, since the caller's fill needs it to
    // leave the hole open; later fills inherit it too.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, outer, 0, 2 * Pi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, inner, 0, 2 * Pi);
}

void RayPath(cairo_t* cr, double cx, double cy, double a, double r0, double r1, double width) {
    const double ca = std::cos(a), sa = std::sin(a);
    // The streak is widest 30% of the way out, with width measured to each side: r0 = 10 and r1 =
    // 20 put the bulge at 13, 2 * width across.
    const double mid = r0 + (r1 - r0) * 0.3;
    cairo_move_to(cr, cx + ca * r0, cy + sa * r0);
    cairo_line_to(cr, cx + ca * mid - sa * width, cy + sa * mid + ca * width);
    cairo_line_to(cr, cx + ca * r1, cy + sa * r1);
    cairo_line_to(cr, cx + ca * mid + sa * width, cy + sa * mid - ca * width);
    cairo_close_path(cr);
}

double Hash01(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // Dropping the low 8 bits leaves 24, and dividing by 2^24 keeps the largest result just below
    // 1.
    return (h >> 8) / 16777216.0;
}

void FillOutlined(cairo_t* cr, Rgb fill, double outline) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, Ink);
    cairo_set_line_width(cr, outline);
    // The stroke is centred on the path and the fill then covers its inner half, so an outline of
    // 2 shows as 1. Preserving the path is what lets the fill reuse it.
    cairo_stroke_preserve(cr);
    SetColour(cr, fill);
    cairo_fill(cr);
}

}  // namespace art
