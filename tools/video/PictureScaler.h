// The game's 640 x 480 picture as the video encoder takes it: scaled by a
// whole factor (every game pixel an s x s square) and converted to 8-bit
// Y'CbCr 4:2:0 with the BT.709 matrix and TV range.  At even factors each
// colour sample covers exactly one game pixel, so nothing bleeds, and a
// picture made before is brought up to date row by row: only the game rows
// that changed are converted again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace video {

constexpr int PictureWidth = 640, PictureHeight = 480;

// One colour in the encoder's form.
struct Ycc {
    uint8_t y, cb, cr;
};
Ycc ToYcc(uint32_t rgb);

class PictureScaler {
public:
    void SetScale(int scale);
    int Scale() const { return scale_; }
    // The bytes of one converted picture: the Y plane, then Cb, then Cr.
    size_t PictureBytes() const { return pictureBytes_; }
    // Converts one picture of 0x00RRGGBB pixels into `picture`
    // (PictureBytes() long).  `shown` (640 x 480) is the game picture that
    // `picture` holds already, and becomes `pixels`; start it with
    // UnknownPixel everywhere for a picture that holds nothing yet.
    void ConvertInto(const uint32_t* pixels, uint32_t* shown, uint8_t* picture);
    // No colour is this: every pixel differs from it.
    static constexpr uint32_t UnknownPixel = 0xFFFFFFFFu;

private:
    struct CacheEntry {
        Ycc v;
        uint32_t rgb;  // the colour this entry holds, or UnknownPixel
    };
    const CacheEntry& Lookup(uint32_t rgb);
    template <int S>
    void EvenRows(const uint32_t* pixels, uint32_t* shown, uint8_t* picture);
    void OddScale(const uint32_t* pixels, uint8_t* picture);

    int scale_ = 1;
    size_t pictureBytes_ = 0;
    std::vector<CacheEntry> cache_;  // the game shows few colours: convert each once
};

}  // namespace video
