// The paused sign: a dark panel with block letters from a 5 x 7 font.
#include "PauseSign.h"

#include <cstring>

namespace vplat {

namespace {

// Each string in `rows` is one pixel row from the top, '#' marking a lit pixel. Text reads
// GlyphWidth characters from each of the GlyphHeight rows, so no string may be shorter.
struct Glyph {
    char c;
    const char* rows[7];
};

// Only the letters the sign uses.
constexpr Glyph SignFont[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
};

// The advance is the glyph width plus one blank column between letters.
constexpr int GlyphWidth = 5, GlyphHeight = 7, GlyphAdvance = 6;
constexpr uint32_t TextColour = 0xFFFFFF, SubTextColour = 0xC8C8C8, PanelColour = 0x101018, EdgeColour = 0x8080A0;

// Returns null for a character the font lacks, which Text leaves as a gap; new wording on the sign
// needs its letters added to SignFont.
const Glyph* Find(char c) {
    for (const Glyph& g : SignFont)
        if (g.c == c) return &g;
    return nullptr;
}

// Borrows a buffer of w x h pixels, stored row by row without padding. Fill clips pixel by pixel,
// since an x outside the row would otherwise land in a neighbouring one.
struct Canvas {
    uint32_t* px;
    int w, h;
    void Fill(int x0, int y0, int cw, int ch, uint32_t colour) {
        for (int y = y0; y < y0 + ch; ++y)
            for (int x = x0; x < x0 + cw; ++x)
                if (x >= 0 && y >= 0 && x < w && y < h) px[y * w + x] = colour;
    }
};

// The last letter's blank column is not counted: "PAUSED" at scale 8 is (6 * 6 - 1) * 8 = 280
// pixels, inside the 320 of the panel.
int TextWidth(const char* text, int scale) {
    return (int(std::strlen(text)) * GlyphAdvance - 1) * scale;
}

// Draws `text` centred on column cx with its top at y.
void Text(Canvas& c, const char* text, int cx, int y, int scale, uint32_t colour) {
    int x = cx - TextWidth(text, scale) / 2;
    for (const char* p = text; *p; ++p, x += GlyphAdvance * scale) {
        const Glyph* g = Find(*p);
        // The loop header still moves x on, so the gap is one full advance wide.
        if (!g) continue;  // a space
        for (int row = 0; row < GlyphHeight; ++row)
            for (int col = 0; col < GlyphWidth; ++col)
                if (g->rows[row][col] == '#') c.Fill(x + col * scale, y + row * scale, scale, scale, colour);
    }
}

}  // namespace

void DimPicture(const uint32_t* picture, uint32_t* out, int width, int height) {
    // Down to 3/8 of the brightness: the game stays recognisable behind.
    for (int i = 0; i < width * height; ++i) {
        const uint32_t p = picture[i];
        // Multiplying before the integer division keeps the precision: 255 becomes 765 / 8 = 95.
        const uint32_t r = ((p >> 16) & 0xFF) * 3 / 8, g = ((p >> 8) & 0xFF) * 3 / 8, b = (p & 0xFF) * 3 / 8;
        out[i] = (r << 16) | (g << 8) | b;
    }
}

void DrawPausedPicture(const uint32_t* picture, uint32_t* out, int width, int height) {
    // This fills all of `out`, so it must come before the panel and text.
    DimPicture(picture, out, width, height);
    Canvas c{out, width, height};
    const int panelW = 320, panelH = 120;
    const int px = (width - panelW) / 2, py = (height - panelH) / 2;
    // The panel then covers all but a 2-pixel border of this.
    c.Fill(px - 2, py - 2, panelW + 4, panelH + 4, EdgeColour);
    c.Fill(px, py, panelW, panelH, PanelColour);
    Text(c, "PAUSED", width / 2, py + 18, 8, TextColour);
    // The title's 7 * 8 = 56 rows end at py + 74; these 14 rows end at py + 102, leaving 18 below
    // as above.
    Text(c, "P OR ESC TO RESUME", width / 2, py + 88, 2, SubTextColour);
}

}  // namespace vplat
