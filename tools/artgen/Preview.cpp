// Writing atlas-preview.png, every shape enlarged and labelled.
#include "Preview.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Atlas.h"
#include "Font.h"

namespace art {

namespace {

// Renders a finished set of indexed sheets as one tall PNG contact sheet. MakeLayout first walks
// the atlas groups and fixes where each header and shape goes, which also yields the page height,
// so it has to run before the page surface can be created. WritePreview then turns the indices
// back into ARGB surfaces and draws the headers and shapes from that layout. The drawing functions
// share a single cairo context, and each sets the colours and font size it needs.
constexpr int Zoom = 2;
constexpr int PageWidth = 1280;
constexpr int Margin = 16;
constexpr int Gap = 10;
constexpr int LabelHeight = 14;
constexpr int HeaderHeight = 26;

struct Placed {
    int shape;
    Cell cell;
    int x, y;   // top-left of the enlarged picture on the page
};

struct Header {
    // Points into the list from AtlasGroups(), which has to outlive the layout.
    const AtlasGroup* group;
    int y;
};

struct Layout {
    std::vector<Placed> shapes;
    std::vector<Header> headers;
    int height = 0;
};

// Groups one under the other; the cells of a group flow left to right.
Layout MakeLayout() {
    Layout l;
    int y = Margin;
    for (const AtlasGroup& g : AtlasGroups()) {
        l.headers.push_back({&g, y});
        y += HeaderHeight;
        int x = Margin;
        // At least 28 wide, so the number under a narrow shape has room. A 16-pixel shape gives a
        // 32-wide box and a step of 42, so 29 fit in a row before the thirtieth, at x = 1234,
        // would pass 1264.
        const int boxW = std::max(g.w * Zoom, 28);
        const int boxH = g.h * Zoom + LabelHeight;
        for (int i = 0; i < g.count; ++i) {
            if (x + boxW > PageWidth - Margin) {
                x = Margin;
                y += boxH + Gap;
            }
            l.shapes.push_back({g.first + i, GroupCell(g, i), x, y});
            x += boxW + Gap;
        }
        y += boxH + Gap + 6;
    }
    l.height = y + Margin;
    return l;
}

void Checkerboard(cairo_t* cr, int x, int y, int w, int h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    // The clip trims the last tiles: a width of 28 draws tiles at 0, 8, 16 and 24, and the last
    // would otherwise reach 32.
    cairo_clip(cr);
    for (int cy = 0; cy < h; cy += 8) {
        for (int cx = 0; cx < w; cx += 8) {
            const bool dark = ((cx / 8) + (cy / 8)) % 2 == 0;
            const double v = dark ? 0.42 : 0.55;
            cairo_set_source_rgb(cr, v, v, v);
            cairo_rectangle(cr, x + cx, y + cy, 8, 8);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

void DrawShape(cairo_t* cr, const SheetSurfaces& pics, const Placed& p) {
    const Cell& c = p.cell;
    Checkerboard(cr, p.x, p.y, c.w * Zoom, c.h * Zoom);
    cairo_save(cr);
    cairo_rectangle(cr, p.x, p.y, c.w * Zoom, c.h * Zoom);
    cairo_clip(cr);
    cairo_translate(cr, p.x, p.y);
    cairo_scale(cr, Zoom, Zoom);
    // The negative offset puts the cell's corner on the translated origin; the clip above hides
    // the neighbouring cells of the sheet.
    cairo_set_source_surface(cr, pics[c.sheet], -c.left, -c.top);
    // The filter belongs to the current source, so it is set after the source. Nearest turns each
    // sheet pixel into a sharp 2x2 block.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);

    char label[16];
    std::snprintf(label, sizeof label, "%d", p.shape);
    cairo_set_font_size(cr, 11);
    cairo_set_source_rgb(cr, 0.85, 0.87, 0.9);
    cairo_move_to(cr, p.x, p.y + c.h * Zoom + 11);
    cairo_show_text(cr, label);
}

void DrawHeader(cairo_t* cr, const Header& h) {
    const AtlasGroup& g = *h.group;
    char text[128];
    // The sheet number is shown from 1, to match the cg1.bmp naming.
    if (g.count == 1) std::snprintf(text, sizeof text, "%d  cg%d  %dx%d  %s", g.first, g.sheet + 1, g.w, g.h, g.label);
    else std::snprintf(text, sizeof text, "%d-%d  cg%d  %dx%d  %s", g.first, g.first + g.count - 1, g.sheet + 1, g.w, g.h, g.label);
    cairo_set_font_size(cr, 15);
    cairo_set_source_rgb(cr, 1.0, 0.86, 0.45);
    cairo_move_to(cr, Margin, h.y + 17);
    cairo_show_text(cr, text);
}

}  // namespace

SheetSurfaces ToSurfaces(const IndexedSheets& sheets) {
    SheetSurfaces out{};
    for (int s = 0; s < SheetCount; ++s) {
        out[s] = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, SheetSize, SheetSize);
        // Cairo requires a flush before its pixels are touched directly and mark_dirty afterwards.
        cairo_surface_flush(out[s]);
        unsigned char* data = cairo_image_surface_get_data(out[s]);
        const int stride = cairo_image_surface_get_stride(out[s]);
        for (int y = 0; y < SheetSize; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
            for (int x = 0; x < SheetSize; ++x) {
                const uint8_t i = sheets.pixels[s][y * SheetSize + x];
                const Rgb8 c = sheets.palette[i];
                // Alpha is only ever 0 or 255, so the colours already count as premultiplied.
                row[x] = i == 0 ? 0u : (0xFF000000u | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b);
            }
        }
        cairo_surface_mark_dirty(out[s]);
    }
    return out;
}

bool WritePreview(const IndexedSheets& sheets, const std::filesystem::path& path, std::string& why) {
    const Layout l = MakeLayout();
    SheetSurfaces pics = ToSurfaces(sheets);
    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_RGB24, PageWidth, l.height);
    cairo_t* cr = cairo_create(page);
    cairo_set_source_rgb(cr, 0.13, 0.14, 0.17);
    cairo_paint(cr);
    UseCrispText(cr);
    for (const Header& h : l.headers) DrawHeader(cr, h);
    for (const Placed& p : l.shapes) DrawShape(cr, pics, p);
    cairo_destroy(cr);
    const cairo_status_t st = cairo_surface_write_to_png(page, path.c_str());
    cairo_surface_destroy(page);
    // Everything is released before the status is looked at, so both outcomes free the same
    // surfaces.
    for (cairo_surface_t* s : pics) cairo_surface_destroy(s);
    if (st != CAIRO_STATUS_SUCCESS) {
        why = "cannot write " + path.string() + ": " + cairo_status_to_string(st);
        return false;
    }
    return true;
}

}  // namespace art
