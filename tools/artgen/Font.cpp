// The typeface as a cairo font face, and the font options that keep small
// text crisp (full hinting, grey antialiasing).
#include "Font.h"

#include <cairo-ft.h>
#include <cstdio>
#include <cstdlib>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace art {

namespace {

constexpr const char* FontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";

const cairo_user_data_key_t FaceKey{};

void DoneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

}  // namespace

cairo_font_face_t* MonoBold() {
    static cairo_font_face_t* face = [] {
        // The library lives as long as the program: cairo may keep the face
        // in its cache until exit.
        FT_Library lib = nullptr;
        FT_Face ft = nullptr;
        if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, FontPath, 0, &ft) != 0) {
            std::fprintf(stderr, "vantorel-artgen: cannot load font %s\n", FontPath);
            std::exit(1);
        }
        cairo_font_face_t* f = cairo_ft_font_face_create_for_ft_face(ft, 0);
        if (cairo_font_face_set_user_data(f, &FaceKey, ft, DoneFace) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "vantorel-artgen: cannot attach font face\n");
            std::exit(1);
        }
        return f;
    }();
    return face;
}

void UseCrispText(cairo_t* cr) {
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
    cairo_set_font_face(cr, MonoBold());
}

}  // namespace art
