// The interface pieces on cg1: title cursor, panel tile, pop-up digits,
// gauge and stars.
#include <cmath>
#include <initializer_list>

#include "Paint.h"
#include "Painters.h"

namespace art {

namespace {

// Pop-up digits as 5 x 7 pixel pictures, one string per row.
constexpr const char* DigitRows[10][7] = {
    {"01110", "10001", "10011", "10101", "11001", "10001", "01110"},
    {"00100", "01100", "00100", "00100", "00100", "00100", "01110"},
    {"01110", "10001", "00001", "00110", "01000", "10000", "11111"},
    {"11110", "00001", "00001", "01110", "00001", "00001", "11110"},
    {"00010", "00110", "01010", "10010", "11111", "00010", "00010"},
    {"11111", "10000", "11110", "00001", "00001", "10001", "01110"},
    {"00110", "01000", "10000", "11110", "10001", "10001", "01110"},
    {"11111", "00001", "00010", "00100", "01000", "01000", "01000"},
    {"01110", "10001", "10001", "01110", "10001", "10001", "01110"},
    {"01110", "10001", "10001", "01111", "00001", "00010", "01100"},
};

bool DigitPixel(int d, int x, int y) {
    return x >= 0 && x < 5 && y >= 0 && y < 7 && DigitRows[d][y][x] == '1';
}

void Pixel(cairo_t* cr, int x, int y, Rgb c) {
    SetColour(cr, c);
    cairo_rectangle(cr, x, y, 1, 1);
    cairo_fill(cr);
}

// A horizontal band of one colour over the whole cell width: the gauge
// pieces are stretched sideways, so they vary only from top to bottom.
void Band(cairo_t* cr, int w, int y, Rgb c) {
    SetColour(cr, c);
    cairo_rectangle(cr, 0, y, w, 1);
    cairo_fill(cr);
}

}  // namespace

// A right-pointing arrow spinning about its horizontal axis: gold face,
// amber back, eight frames per turn.
void PaintTitleCursor(cairo_t* cr, int, int h, int i) {
    const double s = std::cos(2 * Pi * i / 8);
    const double half = 6.0 * std::max(0.3, std::fabs(s));
    const double cy = h / 2.0;
    cairo_move_to(cr, 3, cy - half);
    cairo_line_to(cr, 13.5, cy);
    cairo_line_to(cr, 3, cy + half);
    cairo_line_to(cr, 5.5, cy);
    cairo_close_path(cr);
    const Rgb face = s >= 0 ? FromBytes(255, 214, 70) : FromBytes(230, 120, 40);
    FillOutlined(cr, Mix(face, Rgb{1, 1, 1}, 0.25 * std::fabs(s)), 2.2);
}

// The panel tile: dark navy plate with fine diagonal pin-stripes and a thin
// dim steel edge toward the play field; the text starts right beside the
// edge, so the edge stays narrow and darker than any letter.  Every pattern
// repeats in 96 pixels, so five tiles stack without a join.
void PaintPanel(cairo_t* cr, int w, int h, int) {
    // One flat base colour: a gradient this wide would band in 256 colours.
    SetColour(cr, FromBytes(16, 20, 40));
    cairo_paint(cr);
    // Stripes x + y = 8k, which repeat every 8 pixels down the tile.
    cairo_set_line_width(cr, 1);
    SetColour(cr, FromBytes(34, 42, 78), 0.6);
    for (int k = -h / 8 - 1; k <= (w + h) / 8 + 1; ++k) {
        cairo_move_to(cr, k * 8 - h - 8, h + 8);
        cairo_line_to(cr, k * 8 + 8, -8);
    }
    cairo_stroke(cr);
    // The edge along the play field: one steel line, one deep blue line.
    SetColour(cr, FromBytes(84, 94, 124));
    cairo_rectangle(cr, 0, 0, 1, h);
    cairo_fill(cr);
    SetColour(cr, FromBytes(30, 58, 110));
    cairo_rectangle(cr, 1, 0, 1, h);
    cairo_fill(cr);
}

// Digits 0..9, then the same in the highlight style; a dark drop shadow
// keeps them readable over anything.
void PaintDigit(cairo_t* cr, int, int, int i) {
    const int d = i % 10;
    const bool highlight = i >= 10;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 6; ++x) {
            if (DigitPixel(d, x, y)) {
                const Rgb top = highlight ? FromBytes(255, 255, 200) : FromBytes(235, 250, 255);
                const Rgb bottom = highlight ? FromBytes(255, 170, 30) : FromBytes(120, 210, 255);
                Pixel(cr, x, y, Mix(top, bottom, y / 6.0));
            } else if (DigitPixel(d, x - 1, y - 1) || DigitPixel(d, x - 1, y) || DigitPixel(d, x, y - 1)) {
                Pixel(cr, x, y, Ink);
            }
        }
    }
}

// 125: the gauge frame, a dark trough between two steel rims; 126 the bar,
// green; 127 the bar while the barrier is up, in the barrier's teal with a
// paler top so it reads as a different, charged bar.  The bars fill the
// trough's rows so the rims stay visible above and below them.
void PaintGauge(cairo_t* cr, int w, int, int i) {
    if (i == 0) {
        Band(cr, w, 1, Ink);
        Band(cr, w, 2, FromBytes(170, 186, 220));
        for (int y = 3; y <= 12; ++y) Band(cr, w, y, FromBytes(16, 18, 34));
        Band(cr, w, 13, FromBytes(70, 80, 116));
        Band(cr, w, 14, Ink);
        return;
    }
    const Rgb hi = i == 1 ? FromBytes(210, 255, 220) : Rgb{1, 1, 1};
    const Rgb mid = i == 1 ? FromBytes(60, 225, 110) : Mix(BarrierTeal, BarrierPale, 0.3);
    const Rgb low = i == 1 ? FromBytes(16, 110, 60) : FromBytes(10, 110, 120);
    Band(cr, w, 3, hi);
    for (int y = 4; y <= 12; ++y) {
        const double t = (y - 4) / 8.0;
        Band(cr, w, y, t < 0.4 ? Mix(Mix(hi, mid, 0.6), mid, t / 0.4) : Mix(mid, low, (t - 0.4) / 0.6));
    }
}

// Eight stars from a faint speck to a bright four-pointed glint.
void PaintStar(cairo_t* cr, int w, int h, int i) {
    const double cx = w / 2.0, cy = h / 2.0;
    const Rgb tints[8] = {FromBytes(90, 100, 140),  FromBytes(120, 130, 180), FromBytes(160, 170, 220),
                          FromBytes(200, 210, 255), FromBytes(255, 236, 190), FromBytes(230, 240, 255),
                          FromBytes(190, 220, 255), FromBytes(255, 255, 255)};
    const Rgb c = tints[i];
    if (i < 2) {
        Pixel(cr, 3, 3, c);
        return;
    }
    if (i < 4) {
        Glow(cr, cx, cy, 1.6 + 0.3 * i, c, 1.0);
        return;
    }
    Glow(cr, cx, cy, 1.8 + 0.3 * i, c, 1.0);
    if (i >= 5) {
        const double arm = 1.5 + (i - 5) * 1.0;
        cairo_set_line_width(cr, 1);
        SetColour(cr, c, 0.9);
        cairo_move_to(cr, cx - arm - 1, cy);
        cairo_line_to(cr, cx + arm + 1, cy);
        cairo_move_to(cr, cx, cy - arm - 1);
        cairo_line_to(cr, cx, cy + arm + 1);
        cairo_stroke(cr);
    }
}

}  // namespace art
