// Drawing the program icons in their four sizes.
#include "Icons.h"

#include <cairo.h>
#include <initializer_list>

#include "Craft.h"
#include "Paint.h"

namespace art {

namespace {

// Each icon is drawn afresh at its own size rather than scaled from a larger picture: Tile fills a
// rounded gradient square and scatters small glows over it, the ship goes on top, and the surface
// is saved as a PNG. WriteIcons stops at the first size that fails, with the reason in why; icons
// already written stay on disk.
void Tile(cairo_t* cr, double s) {
    const double r = s * 0.18;
    cairo_new_sub_path(cr);
    cairo_arc(cr, s - r, r, r, -Pi / 2, 0);
    cairo_arc(cr, s - r, s - r, r, 0, Pi / 2);
    cairo_arc(cr, r, s - r, r, Pi / 2, Pi);
    cairo_arc(cr, r, r, r, Pi, 3 * Pi / 2);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, s);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.05, 0.07, 0.20);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.12, 0.10, 0.32);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The second hash argument separates x from y, and both scale with s, so every size shows the
    // same pattern. The constant 0.8 keeps the dots visible when small: the radius is about 1.4 at
    // 32 pixels and 5.4 at 256.
    for (int k = 0; k < 14; ++k) {
        const double x = s * (0.1 + 0.8 * Hash01(k, 1)), y = s * (0.1 + 0.8 * Hash01(k, 2));
        Glow(cr, x, y, s * 0.018 + 0.8, Rgb{0.8, 0.85, 1}, 0.9);
    }
}

bool WriteIcon(const std::filesystem::path& dir, int size, std::string& why) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    std::error_code ec;
    std::filesystem::create_directories(dir / name, ec);
    if (ec) {
        why = "cannot create " + (dir / name).string() + ": " + ec.message();
        return false;
    }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(s);
    Tile(cr, size);
    // The ship, slightly banked so it reads as a craft in flight.
    DrawShipAt(cr, size / 2.0, size / 2.0 - size * 0.02, size / 48.0 * 0.95, -0.25);
    cairo_destroy(cr);
    const auto path = dir / name / "vantorel.png";
    const cairo_status_t st = cairo_surface_write_to_png(s, path.c_str());
    // The status is already held in st, so the surface is released on both outcomes.
    cairo_surface_destroy(s);
    if (st != CAIRO_STATUS_SUCCESS) {
        why = "cannot write " + path.string() + ": " + cairo_status_to_string(st);
        return false;
    }
    return true;
}

}  // namespace

bool WriteIcons(const std::filesystem::path& dir, std::string& why) {
    for (int size : {32, 64, 128, 256}) {
        if (!WriteIcon(dir, size, why)) return false;
    }
    return true;
}

}  // namespace art
