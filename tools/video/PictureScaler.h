// The game's 640 x 480 picture as the video encoder takes it: scaled by a
// whole factor (every game pixel an s x s square) and converted to 8-bit
// Y'CbCr 4:2:0 with the BT.709 matrix and TV range.  At even factors each
// colour sample covers exactly one game pixel, so nothing bleeds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace video {

constexpr int kWidth = 640, kHeight = 480;

class PictureScaler {
public:
    void SetScale(int scale);
    // One picture of 0x00RRGGBB pixels; the result is the Y plane, then Cb,
    // then Cr, valid until the next call.
    const std::vector<uint8_t>& Convert(const uint32_t* pixels);

private:
    struct Ycc {
        uint8_t y, cb, cr;
        uint32_t rgb;  // the colour this entry holds, or 0xFFFFFFFF
    };
    Ycc Lookup(uint32_t rgb);
    template <int S>
    void EvenRows(const uint32_t* pixels, uint8_t* yPlane, uint8_t* cbPlane, uint8_t* crPlane,
                  size_t w, size_t cw);

    int scale_ = 1;
    std::vector<uint8_t> out_;
    std::vector<Ycc> cache_;  // the game shows few colours: convert each once
};

}  // namespace video
