// vantorel-artgen OUTDIR: draws the game's graphics sheets cg1.bmp..cg5.bmp,
// an enlarged preview of every shape, and the program icons.  The output
// depends on nothing but this program, so it is the same on every run.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BmpWriter.h"
#include "Icons.h"
#include "Palette.h"
#include "Preview.h"
#include "Sheets.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "vantorel-artgen: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return Fail("usage: vantorel-artgen OUTDIR");
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) return Fail("cannot create " + out.string() + ": " + ec.message());

    art::DitherMasks dither;
    art::SheetSurfaces sheets = art::DrawSheets(dither);
    const art::IndexedSheets indexed = art::Quantize(sheets, dither);
    for (cairo_surface_t* s : sheets) cairo_surface_destroy(s);

    for (int s = 0; s < art::SheetCount; ++s) {
        const auto path = out / ("cg" + std::to_string(s + 1) + ".bmp");
        const auto bytes = art::EncodeBmp8(indexed.palette, indexed.pixels[s], art::SheetSize, art::SheetSize);
        if (!WriteFile(path, bytes)) return Fail("cannot write " + path.string());
    }
    std::string why;
    if (!art::WritePreview(indexed, out / "atlas-preview.png", why)) return Fail(why);
    if (!art::WriteIcons(out / "icons", why)) return Fail(why);
    return 0;
}
