// The game's 640 x 480 picture as the video encoder takes it: scaled by a
// whole factor (every game pixel an s x s square) and converted to 8-bit
// Y'CbCr 4:2:0 with the BT.709 matrix and TV range.  At even factors each
// colour sample covers exactly one game pixel, so nothing bleeds; there the
// picture can go at its own size in 4:4:4 instead, for ffmpeg to enlarge by
// repeating pixels, which gives the same samples from half the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace video {

constexpr int PictureWidth = 640, PictureHeight = 480;

// ffmpeg's filter that makes Convert's picture at an even `scale` from
// ConvertNative's: every pixel repeated, then the colour halved each way.
std::string EncoderScaling(int scale);

class PictureScaler {
public:
    void SetScale(int scale);
    // One picture of 0x00RRGGBB pixels; the result is the Y plane, then Cb,
    // then Cr, valid until the next call.
    const std::vector<uint8_t>& Convert(const uint32_t* pixels);
    // The same picture at its own size in 4:4:4 (one Y', Cb and Cr per game
    // pixel): the Y plane, then Cb, then Cr, valid until the next call.
    const std::vector<uint8_t>& ConvertNative(const uint32_t* pixels);
    // Whether an enlargement by repeated pixels of ConvertNative's picture,
    // then 4:2:0, gives Convert's picture at `scale`: at even factors.
    static bool EncoderCanScale(int scale) { return scale % 2 == 0; }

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
    std::vector<uint8_t> native_;
    std::vector<uint32_t> last_;  // the picture native_ was converted from
    std::vector<Ycc> cache_;  // the game shows few colours: convert each once
};

}  // namespace video
