// The title picture: the name as a chrome logo over a flame swoosh, on a
// band of deep-space nebula.
#include <cmath>

#include "Font.h"
#include "Paint.h"
#include "Painters.h"

namespace art {

namespace {

constexpr const char* Name = "VANTOREL";

// The letters, widened and leaning forward, as the current path.
void LogoPath(cairo_t* cr, int w) {
    cairo_set_font_face(cr, MonoBold());
    cairo_matrix_t m;
    cairo_matrix_init(&m, 46, 0, -9, 56, 0, 0);   // x scale, shear, y scale
    cairo_set_font_matrix(cr, &m);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, Name, &ext);
    cairo_move_to(cr, (w - ext.width) / 2.0 - ext.x_bearing, 60);
    cairo_text_path(cr, Name);
}

void Chrome(cairo_t* cr) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 18, 0, 62);
    cairo_pattern_add_color_stop_rgb(p, 0.00, 1.00, 1.00, 1.00);
    cairo_pattern_add_color_stop_rgb(p, 0.45, 0.62, 0.82, 1.00);
    cairo_pattern_add_color_stop_rgb(p, 0.52, 0.12, 0.28, 0.70);
    cairo_pattern_add_color_stop_rgb(p, 0.75, 0.30, 0.56, 0.95);
    cairo_pattern_add_color_stop_rgb(p, 1.00, 0.80, 0.94, 1.00);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// A tapered streak of flame under the name.
void Swoosh(cairo_t* cr, int w) {
    cairo_move_to(cr, 12, 76);
    cairo_curve_to(cr, 80, 66, 180, 64, w - 10, 68);
    cairo_curve_to(cr, 180, 72, 90, 76, 12, 82);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 3);
    SetColour(cr, Ink);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(12, 0, w - 10, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.75, 0.10, 0.10);
    cairo_pattern_add_color_stop_rgb(p, 0.6, 1.0, 0.50, 0.10);
    cairo_pattern_add_color_stop_rgb(p, 1, 1.0, 0.95, 0.60);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Deep space behind the name: a band of blue-violet nebula, brightest
// behind the letters and thinning toward the picture's ends, with a few
// stars.  Its edge fades to black before the palette's cut, so the picture
// sits on the black title screen with no box round it.
void Nebula(cairo_t* cr, int w, int h) {
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0 - 4);
    cairo_scale(cr, w / 2.0, h / 2.0 - 2);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.0, 0.20, 0.24, 0.52, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.45, 0.13, 0.12, 0.36, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.8, 0.07, 0.06, 0.20, 1);
    cairo_pattern_add_color_stop_rgba(p, 1.0, 0.02, 0.02, 0.06, 1);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * Pi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    // Wisps of lighter gas drifting across it.
    for (int k = 0; k < 5; ++k) {
        const double x = w * (0.15 + 0.17 * k), y = h * (0.3 + 0.4 * Hash01(k, 71));
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 34 + 10 * Hash01(k, 72), 9 + 4 * Hash01(k, 73));
        cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.36, 0.42, 0.78, 0.45);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.36, 0.42, 0.78, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, 0, 0, 1, 0, 2 * Pi);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
    }
    for (int k = 0; k < 26; ++k) {
        const double x = w * (0.08 + 0.84 * Hash01(k, 74)), y = h * (0.12 + 0.76 * Hash01(k, 75));
        const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
        if (dx * dx + dy * dy > 0.8) continue;
        SetColour(cr, Mix(FromBytes(120, 130, 190), Rgb{1, 1, 1}, Hash01(k, 76)));
        cairo_rectangle(cr, std::floor(x), std::floor(y), 1, 1);
        cairo_fill(cr);
    }
}

}  // namespace

void PaintTitle(cairo_t* cr, int w, int h, int) {
    Nebula(cr, w, h);
    Swoosh(cr, w);
    LogoPath(cr, w);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // A soft blue halo, then the ink outline and a bright rim.
    for (int k = 3; k >= 1; --k) {
        cairo_set_line_width(cr, 6 + 3 * k);
        SetColour(cr, FromBytes(40, 100, 255), 0.22);
        cairo_stroke_preserve(cr);
    }
    cairo_set_line_width(cr, 6);
    SetColour(cr, Ink);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    SetColour(cr, FromBytes(70, 150, 255));
    cairo_stroke_preserve(cr);
    Chrome(cr);
    cairo_fill(cr);
    // A glint on the first letter.
    Glow(cr, 30, 22, 6, Rgb{1, 1, 1}, 1.0);
}

}  // namespace art
