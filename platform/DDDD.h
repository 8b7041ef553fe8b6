// The display component: a 640 x 480 back buffer of 32-bit pixels, its
// presentation in the main window or full screen, the palette table and the
// off-screen surfaces that hold the graphics sheets.
//
// Surfaces register themselves with their display and remember where their
// picture came from, so that a mode change can rebuild them by itself.
//
// The display knows which rows of the back buffer anything was drawn on
// since the last clear: the others still hold the clear colour, so a clear
// fills only the drawn rows, and the presentation compares only the rows
// drawn on or cleared since the picture it last showed.  Most screens
// outside play draw on a few bands of rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BMPReader.h"

namespace vplat {

class TDDDD;

class TDDDDSurface {
public:
    TDDDDSurface(TDDDD* owner, int width, int height, uint32_t colorKey);
    ~TDDDDSurface();
    TDDDDSurface(const TDDDDSurface&) = delete;
    TDDDDSurface& operator=(const TDDDDSurface&) = delete;

    // Loads the BMP of an archive entry at (0, 0); remembers the source.
    // A missing archive or entry, or a picture that cannot be read, leaves
    // the surface as it was and says why on standard error.
    void LoadFromArchive(const std::string& archive, const std::string& entry);
    // Re-creates the pixels at the surface's size and reloads the source.
    void Rebuild();

    int Width() const { return width_; }
    int Height() const { return height_; }
    uint32_t ColorKey() const { return colorKey_; }
    const uint32_t* Pixels() const { return pixels_.data(); }
    uint32_t* Pixels() { return pixels_.data(); }

private:
    bool LoadSource();

    TDDDD* owner_;
    int width_, height_;
    uint32_t colorKey_;
    std::vector<uint32_t> pixels_;
    std::string sourceArchive_, sourceEntry_;
};

class TDDDD {
public:
    // Sets the display up in the main window (caption given) at width x height.
    // A failure ends the program with a one-line reason (halt on error).
    TDDDD(const char* caption, int width, int height);
    ~TDDDD();
    TDDDD(const TDDDD&) = delete;
    TDDDD& operator=(const TDDDD&) = delete;

    // The value ClearBack fills with, raw pixel value of the back buffer.
    uint32_t BackColor = 0;
    // Palette table: 256 entries, filled by LoadPaletteFromArchive.
    PaletteEntry Palette[256] = {};

    void ClearBack();
    void Flip();
    void ChangeToFullScreen(int width, int height, int bitDepth, int refresh, const char* adapter);
    void ChangeToWindow(int width, int height);
    void LoadPaletteFromArchive(const std::string& archive, const std::string& entry);
    void UpdatePalette();
    // The raw back-buffer value of a GDI colour (0x00BBGGRR).
    uint32_t ColorMatch(const TDDDDSurface* surface, uint32_t gdiColor);
    void SetClientSize(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The back buffer to draw on rows first .. end - 1 (clipped to it).
    uint32_t* BackRows(int first, int end);
    // The whole back buffer to draw on anywhere: every row counts as drawn.
    uint32_t* Back();
    // The back buffer to read; nothing counts as drawn.
    const uint32_t* Picture() const { return back_.data(); }
    // Whether the picture of this frame is drawn: decided by ClearBack, from
    // whether the back end wants it (see Video::PictureWanted).  A picture
    // not drawn leaves the back buffer as it was; the next one drawn is
    // whole all the same, as a clear fills every row drawn on before.
    bool Drawing() const { return drawing_; }
    bool FullScreen() const { return fullScreen_; }

    void Register(TDDDDSurface* s);
    void Unregister(TDDDDSurface* s);

private:
    void ChangeMode(bool fullScreen, int width, int height);
    void RebuildSurfaces();
    void ResetBack();
    void MarkDrawn(int first, int end);

    int width_, height_;
    bool fullScreen_ = false;
    bool drawing_ = true;
    std::vector<uint32_t> back_;
    // Rows drawn on since the last clear; the others hold clearColour_.
    std::vector<uint8_t> drawn_;
    uint32_t clearColour_ = 0;
    // The number of the picture being drawn (counted by Flip) and, for each
    // row, that of the picture in which it was last drawn on or cleared.
    uint64_t picture_ = 1;
    std::vector<uint64_t> rowStamps_;
    std::vector<TDDDDSurface*> surfaces_;
};

}  // namespace vplat
