// The game's font read from cg.qda for the host.  See MenuFont.h.
#include "MenuFont.h"

#include <cstring>

#include "BMPReader.h"
#include "QDArchive.h"

namespace vhost {

namespace {

// Keeps a private copy of the game's glyph cells and paints text from it into an overlay. Load
// reads and decodes the sheet from the archive and hands it to Take, while a caller that already
// has the pixels goes to Take directly. Until Take succeeds, Write advances without drawing, so
// the layout is the same with or without a font.
constexpr const char* FontSheet = "cg1.bmp";
constexpr int GlyphsPerRow = 16, GlyphCount = 96, FirstCode = 32;
constexpr int FontWidth = GlyphsPerRow * GlyphSize, FontHeight = GlyphCount / GlyphsPerRow * GlyphSize;

}  // namespace

bool MenuFont::Load(const std::string& archivePath, std::string& why) {
    std::vector<uint8_t> bytes;
    if (!vplat::ReadQDEntry(archivePath, FontSheet, bytes, why)) return false;
    vplat::Picture sheet;
    if (!vplat::DecodeBMP(bytes.data(), bytes.size(), sheet, why)) return false;
    if (!Take(sheet.pixels.data(), sheet.width, sheet.height)) {
        why = std::string(FontSheet) + " is too small to hold the font";
        return false;
    }
    return true;
}

bool MenuFont::Take(const uint32_t* sheet, int width, int height) {
    // A refusal leaves pixels_ as it was.
    if (!sheet || width < FontWidth || height < FontHeight) return false;
    pixels_.assign(size_t(FontWidth) * FontHeight, 0);
    // Copied row by row, because the sheet may be wider than the 256 pixels kept.
    for (int y = 0; y < FontHeight; ++y)
        std::memcpy(&pixels_[size_t(y) * FontWidth], &sheet[size_t(y) * width], FontWidth * sizeof(uint32_t));
    return true;
}

int MenuFont::Width(const char* text) { return int(std::strlen(text)) * GlyphSize; }

int MenuFont::Write(Overlay& to, int x, int y, const char* text, int shade) const {
    for (const char* p = text; *p; ++p, x += GlyphSize) {
        // The cast keeps bytes above 127 from turning negative. 'A' is 65 - 32 = 33, the cell at
        // column 1 of row 2, so left is 16 and top is 32.
        const int code = static_cast<unsigned char>(*p) - FirstCode;
        if (pixels_.empty() || code <= 0 || code >= GlyphCount) continue;  // a space, or no font
        const int left = code % GlyphsPerRow * GlyphSize, top = code / GlyphsPerRow * GlyphSize;
        for (int row = 0; row < GlyphSize; ++row)
            for (int col = 0; col < GlyphSize; ++col) {
                const uint32_t c = pixels_[size_t(top + row) * FontWidth + left + col] & 0xFFFFFF;
                if (c == 0) continue;  // the game's clear colour
                // At shade 150 a channel of 255 becomes 255 * 150 / 256 = 149.
                const uint32_t r = ((c >> 16) & 0xFF) * shade / 256, g = ((c >> 8) & 0xFF) * shade / 256,
                               b = (c & 0xFF) * shade / 256;
                to.Put(x + col, y + row, 0xFF000000u | r << 16 | g << 8 | b);
            }
    }
    return x;
}

void MenuFont::WriteCentred(Overlay& to, int cx, int y, const char* text, int shade) const {
    Write(to, cx - Width(text) / 2, y, text, shade);
}

}  // namespace vhost
