#include "PictureScaler.h"

#include <cstring>

namespace video {

namespace {

constexpr size_t CacheSize = 4096;


}  // namespace

std::string EncoderScaling(int scale) {
    return "scale=" + std::to_string(PictureWidth * scale) + ":" + std::to_string(PictureHeight * scale) +
           ":flags=neighbor,format=yuv420p";
}

void PictureScaler::SetScale(int scale) {
    scale_ = scale;
    const size_t w = static_cast<size_t>(PictureWidth) * scale, h = static_cast<size_t>(PictureHeight) * scale;
    out_.assign(w * h + 2 * ((w + 1) / 2) * ((h + 1) / 2), 0);
    cache_.assign(CacheSize, Ycc{0, 0, 0, 0xFFFFFFFFu});
}

PictureScaler::Ycc PictureScaler::Lookup(uint32_t rgb) {
    Ycc& e = cache_[(rgb ^ (rgb >> 11) ^ (rgb >> 19)) % CacheSize];
    if (e.rgb == rgb) return e;
    const int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    // Y' = 16 + 219 (0.2126 R + 0.7152 G + 0.0722 B) / 255, Cb and Cr likewise
    // about 128 with 224 / 255 of their full swing; each row of weights sums
    // to zero so that greys have no colour.
    const int y = (47 * r + 157 * g + 16 * b + 128) / 256 + 16;
    const int cb = (-26 * r - 86 * g + 112 * b + 128 * 256 + 128) / 256;
    const int cr = (112 * r - 102 * g - 10 * b + 128 * 256 + 128) / 256;
    e = Ycc{static_cast<uint8_t>(y), static_cast<uint8_t>(cb), static_cast<uint8_t>(cr), rgb};
    return e;
}

// Each game pixel: an S x S block of Y', an S/2 x S/2 block of colour.  The
// factor is a constant so that the inner loops stay plain stores.
template <int S>
void PictureScaler::EvenRows(const uint32_t* pixels, uint8_t* yPlane, uint8_t* cbPlane,
                             uint8_t* crPlane, size_t w, size_t cw) {
    constexpr int C = S / 2;
    for (int gy = 0; gy < PictureHeight; ++gy) {
        uint8_t* yRow = yPlane + static_cast<size_t>(gy) * S * w;
        uint8_t* cbRow = cbPlane + static_cast<size_t>(gy) * C * cw;
        uint8_t* crRow = crPlane + static_cast<size_t>(gy) * C * cw;
        const uint32_t* src = pixels + gy * PictureWidth;
        Ycc v = Lookup(src[0]);
        for (int gx = 0; gx < PictureWidth; ++gx) {
            // Runs of one colour (the black of space, mostly) are the rule.
            if (src[gx] != v.rgb) v = Lookup(src[gx]);
            for (int i = 0; i < S; ++i) yRow[gx * S + i] = v.y;
            for (int i = 0; i < C; ++i) {
                cbRow[gx * C + i] = v.cb;
                crRow[gx * C + i] = v.cr;
            }
        }
        for (int i = 1; i < S; ++i) std::memcpy(yRow + static_cast<size_t>(i) * w, yRow, w);
        for (int i = 1; i < C; ++i) {
            std::memcpy(cbRow + static_cast<size_t>(i) * cw, cbRow, cw);
            std::memcpy(crRow + static_cast<size_t>(i) * cw, crRow, cw);
        }
    }
}

// Only what changed since the last picture is converted again: from one
// frame to the next most of the screen (the black of space, the panel)
// stays as it was, and a row compare is far cheaper than a conversion.
const std::vector<uint8_t>& PictureScaler::ConvertNative(const uint32_t* pixels) {
    constexpr size_t Plane = static_cast<size_t>(PictureWidth) * PictureHeight;
    if (native_.size() != 3 * Plane) {
        native_.assign(3 * Plane, 0);
        // No colour is 0xFFFFFFFF: every pixel differs from the last picture.
        last_.assign(Plane, 0xFFFFFFFFu);
    }
    if (cache_.empty()) cache_.assign(CacheSize, Ycc{0, 0, 0, 0xFFFFFFFFu});
    uint8_t* y = native_.data();
    uint8_t* cb = y + Plane;
    uint8_t* cr = cb + Plane;
    for (size_t row = 0; row < Plane; row += PictureWidth) {
        const uint32_t* now = pixels + row;
        uint32_t* before = last_.data() + row;
        if (std::memcmp(now, before, PictureWidth * sizeof(uint32_t)) == 0) continue;
        Ycc v = Lookup(now[0]);
        for (size_t x = 0; x < static_cast<size_t>(PictureWidth); ++x) {
            if (now[x] == before[x]) continue;
            if (now[x] != v.rgb) v = Lookup(now[x]);
            y[row + x] = v.y;
            cb[row + x] = v.cb;
            cr[row + x] = v.cr;
        }
        std::memcpy(before, now, PictureWidth * sizeof(uint32_t));
    }
    return native_;
}

const std::vector<uint8_t>& PictureScaler::Convert(const uint32_t* pixels) {
    const int s = scale_;
    const size_t w = static_cast<size_t>(PictureWidth) * s, h = static_cast<size_t>(PictureHeight) * s;
    const size_t cw = (w + 1) / 2, ch = (h + 1) / 2;
    uint8_t* yPlane = out_.data();
    uint8_t* cbPlane = yPlane + w * h;
    uint8_t* crPlane = cbPlane + cw * ch;
    if (s == 2) {
        EvenRows<2>(pixels, yPlane, cbPlane, crPlane, w, cw);
        return out_;
    }
    if (s == 4) {
        EvenRows<4>(pixels, yPlane, cbPlane, crPlane, w, cw);
        return out_;
    }
    // Odd factors (rare: the colour must be averaged): Y' per output pixel; each colour sample the mean of the
    // (up to) four output pixels it covers.
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x)
            yPlane[y * w + x] = Lookup(pixels[(y / s) * PictureWidth + x / s]).y;
    for (size_t cy = 0; cy < ch; ++cy)
        for (size_t cx = 0; cx < cw; ++cx) {
            int sumB = 0, sumR = 0, n = 0;
            for (size_t dy = 0; dy < 2; ++dy)
                for (size_t dx = 0; dx < 2; ++dx) {
                    const size_t x = cx * 2 + dx, y = cy * 2 + dy;
                    if (x >= w || y >= h) continue;
                    const Ycc v = Lookup(pixels[(y / s) * PictureWidth + x / s]);
                    sumB += v.cb;
                    sumR += v.cr;
                    ++n;
                }
            cbPlane[cy * cw + cx] = static_cast<uint8_t>((sumB + n / 2) / n);
            crPlane[cy * cw + cx] = static_cast<uint8_t>((sumR + n / 2) / n);
        }
    return out_;
}

}  // namespace video
