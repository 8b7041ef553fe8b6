// The one typeface the art uses (bold, of the family named in Font.cpp),
// found through fontconfig and drawn through FreeType.
#pragma once

#include <cairo.h>

namespace art {

// Loaded on first use and kept for the whole run; ends the program with a
// message when the font file cannot be read.
cairo_font_face_t* MonoBold();

// Font options for small text: greyscale antialiasing, outlines hinted to
// whole pixels, so the same glyphs come out on every run.
void UseCrispText(cairo_t* cr);

}  // namespace art
