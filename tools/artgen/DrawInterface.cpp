// The interface pieces on cg1: title cursor, panel tile, pop-up digits,
// gauge and stars.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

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

// The panel tile: a calm, flat dark navy plate (no pattern to read the
// numbers through) with one dim steel line toward the play field; the text
// starts right beside it, so it stays darker than any letter.  Flat, so
// five tiles stack without a join.
void PaintPanel(cairo_t* cr, int, int h, int) {
    SetColour(cr, FromBytes(14, 18, 36));
    cairo_paint(cr);
    SetColour(cr, FromBytes(64, 74, 104));
    cairo_rectangle(cr, 0, 0, 1, h);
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
// green; 127 the bar while the barrier is up, in the barrier's blue with a
// paler top so it reads as a different, charged bar.  The bars fill the
// trough's rows so the rims stay visible above and below them.
void PaintGauge(cairo_t* cr, int w, int, int i) {
    if (i == 0) {
        // A bevelled steel frame round a deep trough, lit from above.
        Band(cr, w, 0, Ink);
        Band(cr, w, 1, FromBytes(190, 204, 232));
        Band(cr, w, 2, FromBytes(104, 116, 150));
        Band(cr, w, 3, FromBytes(4, 6, 14));
        for (int y = 4; y <= 11; ++y) Band(cr, w, y, FromBytes(12, 14, 30));
        Band(cr, w, 12, FromBytes(20, 24, 44));
        Band(cr, w, 13, FromBytes(60, 70, 100));
        Band(cr, w, 14, FromBytes(130, 142, 176));
        Band(cr, w, 15, Ink);
        return;
    }
    const Rgb hi = i == 1 ? FromBytes(220, 255, 226) : Rgb{1, 1, 1};
    const Rgb mid = i == 1 ? FromBytes(60, 225, 110) : Mix(BarrierBlue, BarrierPale, 0.3);
    const Rgb low = i == 1 ? FromBytes(16, 110, 60) : FromBytes(20, 70, 150);
    Band(cr, w, 3, hi);
    for (int y = 4; y <= 12; ++y) {
        const double t = (y - 4) / 8.0;
        Band(cr, w, y, t < 0.4 ? Mix(Mix(hi, mid, 0.6), mid, t / 0.4) : Mix(mid, low, (t - 0.4) / 0.6));
    }
}

// Eight pictures for the falling star field, each fitting its 8 x 8 cell:
// far dim specks and dust, a small cool star, a distant planet, a dark
// nebula wisp and one bright glint.  Every one is cool and dim (the glint
// alone reaches a pale blue) and drawn in solid colours, so the field has
// depth without ever reading as a bullet or a spark.
void PaintStar(cairo_t* cr, int, int, int i) {
    const auto px = [cr](int x, int y, int r, int g, int b) { Pixel(cr, x, y, FromBytes(r, g, b)); };
    switch (i) {
        case 0:  // the farthest speck
            px(3, 3, 78, 86, 124);
            break;
        case 1:  // a brighter speck
            px(4, 3, 120, 132, 180);
            break;
        case 2:  // a pair of dust grains
            px(2, 2, 96, 100, 130);
            px(5, 5, 74, 80, 110);
            break;
        case 3:  // a drift of dust
            px(1, 5, 66, 72, 100);
            px(3, 3, 92, 98, 130);
            px(4, 6, 62, 68, 94);
            px(6, 2, 80, 86, 118);
            px(6, 6, 58, 64, 90);
            break;
        case 4:  // a small cool star, a plus with a lit centre
            px(3, 3, 176, 190, 230);
            for (const auto& [x, y] : {std::pair{2, 3}, {4, 3}, {3, 2}, {3, 4}}) px(x, y, 96, 108, 150);
            break;
        case 5:  // a distant planet: a dark disc lit from the upper left
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    const double dx = x - 3.5, dy = y - 3.5, d = dx * dx + dy * dy;
                    if (d > 10.5) continue;
                    const double lit = std::clamp(0.5 - (dx + dy) / 7.0, 0.0, 1.0);
                    px(x, y, int(44 + 70 * lit), int(48 + 62 * lit), int(74 + 76 * lit));
                }
            break;
        case 6:  // a dark nebula wisp, teal-grey, its middle a little lighter
            for (int y = 1; y < 7; ++y)
                for (int x = 0; x < 8; ++x) {
                    const double dx = (x - 3.5) / 3.8, dy = (y - 3.5 + 0.4 * (x - 3.5)) / 2.2;
                    const double d = dx * dx + dy * dy;
                    if (d > 1.0) continue;
                    const double t = 1.0 - d;
                    px(x, y, int(30 + 26 * t), int(46 + 34 * t), int(60 + 40 * t));
                }
            break;
        default:  // the one bright glint, a thin cross
            px(3, 3, 196, 206, 236);
            for (const auto& [x, y] : {std::pair{2, 3}, {4, 3}, {3, 2}, {3, 4}}) px(x, y, 130, 146, 196);
            for (const auto& [x, y] : {std::pair{1, 3}, {5, 3}, {3, 1}, {3, 5}}) px(x, y, 58, 66, 100);
            break;
    }
}

}  // namespace art
