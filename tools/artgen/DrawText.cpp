// The font: ASCII 32..127 in 16 x 16 cells, bold light letters in a dark
// outline so text reads over stars and sprites alike.
#include <cairo.h>

#include "Font.h"
#include "Paint.h"
#include "Painters.h"

namespace art {

namespace {

// DejaVu Sans Mono Bold, widened so the letters fill the 16-pixel pitch the
// game sets them at; 14.5 pixels tall still leaves room for the outline.
constexpr double GlyphWidth = 20.0;
constexpr double GlyphHeight = 14.5;
constexpr double Baseline = 12.5;
constexpr double OutlineWidth = 2.6;

// Letters are a cool white fading to pale blue; digits and '%' a warm white
// fading to gold, so that on the panel the values stand apart from their
// labels ("SCORE" over 157).
void TextFill(cairo_t* cr, bool warm) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 2, 0, 13);
    if (warm) {
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.98, 0.88);
        cairo_pattern_add_color_stop_rgb(p, 0.55, 1, 0.88, 0.58);
        cairo_pattern_add_color_stop_rgb(p, 1, 1, 0.66, 0.26);
    } else {
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(p, 0.55, 0.92, 0.96, 1);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.62, 0.78, 1);
    }
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

bool IsValueCharacter(int code) { return (code >= '0' && code <= '9') || code == '%'; }

// Code 127 has no letter: a framed block.
void DeleteBlock(cairo_t* cr) {
    cairo_rectangle(cr, 3.5, 3.5, 9, 9);
    cairo_set_line_width(cr, 2.5);
    SetColour(cr, Ink);
    cairo_stroke_preserve(cr);
    TextFill(cr, false);
    cairo_fill(cr);
}

}  // namespace

void PaintGlyph(cairo_t* cr, int w, int, int i) {
    const int code = 32 + i;
    if (code == 32) return;   // the space stays empty
    if (code == 127) {
        DeleteBlock(cr);
        return;
    }
    const char text[2] = {static_cast<char>(code), 0};
    UseCrispText(cr);
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, GlyphWidth, GlyphHeight);
    cairo_set_font_matrix(cr, &m);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    // Centre the advance box, so letters keep an even pitch.
    cairo_move_to(cr, (w - ext.x_advance) / 2.0, Baseline);
    cairo_text_path(cr, text);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, OutlineWidth);
    SetColour(cr, Ink);
    cairo_stroke_preserve(cr);
    TextFill(cr, IsValueCharacter(code));
    cairo_fill(cr);
}

}  // namespace art
