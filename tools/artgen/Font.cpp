// The typeface as a cairo font face, found through fontconfig, and the font
// options that keep small text crisp (full hinting, grey antialiasing).
#include "Font.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace art {

namespace {

// The one family the art is drawn in (Debian: fonts-dejavu-core), bold.
constexpr const char* FontFamily = "DejaVu Sans Mono";

struct FontFile {
    std::string path;
    int index = 0;
};

// The bold face of FontFamily as fontconfig knows it.  fontconfig answers
// every request with its nearest font, so a match of another family means
// the family is not installed: the art would change, and the build stops.
FontFile FindFont() {
    FcPattern* want = FcPatternCreate();
    FcPatternAddString(want, FC_FAMILY, reinterpret_cast<const FcChar8*>(FontFamily));
    FcPatternAddInteger(want, FC_WEIGHT, FC_WEIGHT_BOLD);
    FcConfigSubstitute(nullptr, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result = FcResultNoMatch;
    FcPattern* got = FcFontMatch(nullptr, want, &result);
    FcPatternDestroy(want);
    FontFile font;
    FcChar8* family = nullptr;
    FcChar8* file = nullptr;
    int weight = 0;
    if (got && FcPatternGetString(got, FC_FAMILY, 0, &family) == FcResultMatch &&
        std::strcmp(reinterpret_cast<const char*>(family), FontFamily) == 0 &&
        FcPatternGetInteger(got, FC_WEIGHT, 0, &weight) == FcResultMatch && weight >= FC_WEIGHT_BOLD &&
        FcPatternGetString(got, FC_FILE, 0, &file) == FcResultMatch) {
        font.path = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(got, FC_INDEX, 0, &font.index);
    }
    if (got) FcPatternDestroy(got);
    if (font.path.empty()) {
        std::fprintf(stderr, "vantorel-artgen: the font \"%s\" (bold) is not installed; on Debian install fonts-dejavu-core\n",
                     FontFamily);
        std::exit(1);
    }
    return font;
}

const cairo_user_data_key_t FaceKey{};

void DoneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

}  // namespace

cairo_font_face_t* MonoBold() {
    static cairo_font_face_t* face = [] {
        // The library lives as long as the program: cairo may keep the face
        // in its cache until exit.
        const FontFile font = FindFont();
        FT_Library lib = nullptr;
        FT_Face ft = nullptr;
        if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, font.path.c_str(), font.index, &ft) != 0) {
            std::fprintf(stderr, "vantorel-artgen: cannot load the font %s\n", font.path.c_str());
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
