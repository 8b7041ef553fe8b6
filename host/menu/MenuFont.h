// The game's own font for the host's writing: the 96 glyphs of 16 x 16
// pixels (characters 32 to 127) at the top of the first sheet of cg.qda,
// the same cells the game's sprite text shows, so that the menu and the
// messages look like part of the game.  Black is clear, as in the game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Overlay.h"

namespace vhost {

inline constexpr int GlyphSize = 16;

class MenuFont {
public:
    // Reads the glyphs from the archive; false with the reason when it
    // cannot (the host then writes nothing but its panels).
    bool Load(const std::string& archivePath, std::string& why);
    // The same glyphs from the game's own copy of the sheet (width x height
    // of 0x00RRGGBB, as the display holds it), so that the archive is not
    // read twice; false when the sheet is too small.
    bool Take(const uint32_t* sheet, int width, int height);
    bool Loaded() const { return !pixels_.empty(); }

    // Writes `text` with its first glyph's top left at (x, y); `shade` 0..256
    // scales the glyphs' brightness (256: as drawn).  Returns the x after it.
    int Write(Overlay& to, int x, int y, const char* text, int shade = 256) const;
    // The same, centred on column `cx`.
    void WriteCentred(Overlay& to, int cx, int y, const char* text, int shade = 256) const;
    static int Width(const char* text);

private:
    std::vector<uint32_t> pixels_;  // 96 glyphs side by side in rows of 16, as in the sheet
};

}  // namespace vhost
