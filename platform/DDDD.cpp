// The display: back buffer, presentation, palette table and surfaces.
#include "DDDD.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Backend.h"
#include "os/FileRead.h"
#include "QDArchive.h"

namespace vplat {

namespace {

void Report(const std::string& archive, const std::string& entry, const std::string& why) {
    std::fprintf(stderr, "vantorel: %s: %s: %s\n", FullPath(archive).c_str(), entry.c_str(),
                 why.c_str());
}

}  // namespace

// ---- surfaces ----

TDDDDSurface::TDDDDSurface(TDDDD* owner, int width, int height, uint32_t colorKey)
    : owner_(owner), width_(width), height_(height), colorKey_(colorKey),
      pixels_(static_cast<size_t>(width) * height, 0) {
    owner_->Register(this);
}

// The surface calls its owner here, so the display must outlive every surface made with it.
TDDDDSurface::~TDDDDSurface() { owner_->Unregister(this); }

void TDDDDSurface::LoadFromArchive(const std::string& archive, const std::string& entry) {
    // The names are stored before the load is tried, so a later Rebuild tries the same entry again
    // even if this load fails.
    sourceArchive_ = archive;
    sourceEntry_ = entry;
    LoadSource();
}

void TDDDDSurface::Rebuild() {
    // Our surfaces never lose their memory; a failed reload keeps the picture.
    if (!sourceArchive_.empty()) LoadSource();
}

// Reads and decodes into locals, and touches pixels_ only once both steps have succeeded.
bool TDDDDSurface::LoadSource() {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!ReadQDEntry(sourceArchive_, sourceEntry_, bytes, why)) {
        Report(sourceArchive_, sourceEntry_, why);
        return false;
    }
    Picture pic;
    if (!DecodeBMP(bytes.data(), bytes.size(), pic, why)) {
        Report(sourceArchive_, sourceEntry_, why);
        return false;
    }
    // Only the overlap is copied: a 640x480 picture on a 256x512 surface fills 256 columns of rows
    // 0 to 479, and rows 480 to 511 keep what they held. Each side steps by its own width, hence
    // the copy row by row.
    const int w = std::min(pic.width, width_), h = std::min(pic.height, height_);
    for (int y = 0; y < h; ++y)
        std::copy_n(&pic.pixels[static_cast<size_t>(y) * pic.width], w,
                    &pixels_[static_cast<size_t>(y) * width_]);
    return true;
}

// ---- display ----

TDDDD::TDDDD(const char* caption, int width, int height)
    : width_(width), height_(height) {
    ResetBack();
    // Preset so that the message below still has text if Open fails without writing a reason.
    char why[256] = "unknown reason";
    if (!CurrentBackend().video->Open(caption, width, height, why, sizeof why)) {
        std::fprintf(stderr, "vantorel: cannot open the display (%s); the game needs one and stops\n", why);
        std::exit(1);
    }
}

TDDDD::~TDDDD() { CurrentBackend().video->Close(); }

// A fresh back buffer of zeros, all of it new to the presentation.
void TDDDD::ResetBack() {
    back_.assign(static_cast<size_t>(width_) * height_, 0);
    drawn_.assign(static_cast<size_t>(height_), 0);
    rowStamps_.assign(static_cast<size_t>(height_), picture_);
    // Matches the zeros just written: the next ClearBack refills every row only if BackColor is
    // not 0.
    clearColour_ = 0;
}

// Marks rows first to end - 1, clamped to the buffer: with 480 rows, (470, 500) marks 470 to 479,
// and a range wholly outside marks none.
void TDDDD::MarkDrawn(int first, int end) {
    first = std::max(first, 0);
    end = std::min(end, height_);
    for (int y = first; y < end; ++y) {
        drawn_[y] = 1;
        rowStamps_[y] = picture_;
    }
}

// The pointer is to row 0, not to row first, so callers index by absolute row. A write outside the
// announced rows would be missed by the next clear and carry no new stamp.
uint32_t* TDDDD::BackRows(int first, int end) {
    MarkDrawn(first, end);
    return back_.data();
}

uint32_t* TDDDD::Back() { return BackRows(0, height_); }

// Rows nothing was drawn on still hold the clear colour; a new colour
// fills them all.  A frame whose picture no one wants leaves the buffer and
// its row marks alone, so the next clear still finds every drawn row.
void TDDDD::ClearBack() {
    // Kept for Flip, so that clearing and presenting follow the same answer for the whole frame.
    drawing_ = CurrentBackend().video->PictureWanted();
    if (!drawing_) return;
    const bool all = BackColor != clearColour_;
    for (int y = 0; y < height_; ++y) {
        if (!all && !drawn_[y]) continue;
        std::fill_n(back_.begin() + static_cast<ptrdiff_t>(y) * width_, width_, BackColor);
        drawn_[y] = 0;
        // Erasing changes a row too. If row 100 is drawn in picture 7 and cleared in picture 8,
        // its stamp becomes 8, and a viewer that last showed 7 knows to refresh it.
        rowStamps_[y] = picture_;
    }
    clearColour_ = BackColor;
}

void TDDDD::Flip() {
    if (drawing_)
        CurrentBackend().video->Present(back_.data(), width_, height_,
                                        RowStamps{rowStamps_.data(), picture_});
    // Advances even when nothing was presented, and only after Present, which needs the number the
    // rows were stamped with.
    ++picture_;
}

void TDDDD::ChangeToFullScreen(int width, int height, int, int, const char*) {
    ChangeMode(true, width, height);
}

void TDDDD::ChangeToWindow(int width, int height) { ChangeMode(false, width, height); }

void TDDDD::ChangeMode(bool fullScreen, int width, int height) {
    fullScreen_ = fullScreen;
    CurrentBackend().video->SetFullScreen(fullScreen);
    // The new size must be set before ResetBack, which sizes the buffer and its row marks from it.
    // Pointers from an earlier BackRows are not valid afterwards.
    width_ = width;
    height_ = height;
    ResetBack();
    RebuildSurfaces();
}

void TDDDD::SetClientSize(int width, int height) {
    CurrentBackend().video->SetClientSize(width, height);
}

void TDDDD::LoadPaletteFromArchive(const std::string& archive, const std::string& entry) {
    std::vector<uint8_t> bytes;
    std::vector<PaletteEntry> colours;
    std::string why;
    if (!ReadQDEntry(archive, entry, bytes, why) ||
        !DecodeBMPPalette(bytes.data(), bytes.size(), colours, why)) {
        Report(archive, entry, why);
        return;
    }
    // A table of 16 colours replaces entries 0 to 15 and leaves the others as they were.
    for (size_t i = 0; i < colours.size() && i < 256; ++i) Palette[i] = colours[i];
}

void TDDDD::UpdatePalette() {
    // The screen always runs at 32 bits per pixel here: there is no
    // hardware palette to set.
}

// Swaps red and blue, since the incoming colour has red in its low byte: 0x00112233 becomes
// 0x00332211.
uint32_t TDDDD::ColorMatch(const TDDDDSurface*, uint32_t gdiColor) {
    const uint32_t r = gdiColor & 0xFF, g = (gdiColor >> 8) & 0xFF, b = (gdiColor >> 16) & 0xFF;
    return (r << 16) | (g << 8) | b;
}

void TDDDD::Register(TDDDDSurface* s) { surfaces_.push_back(s); }

void TDDDD::Unregister(TDDDDSurface* s) {
    surfaces_.erase(std::remove(surfaces_.begin(), surfaces_.end(), s), surfaces_.end());
}

void TDDDD::RebuildSurfaces() {
    for (TDDDDSurface* s : surfaces_) s->Rebuild();
}

}  // namespace vplat
