#include "PictureScaler.h"

#include <cstring>

namespace video {

namespace {

constexpr size_t CacheSize = 4096;

}  // namespace

Ycc ToYcc(uint32_t rgb) {
    const int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    // Y' = 16 + 219 (0.2126 R + 0.7152 G + 0.0722 B) / 255, Cb and Cr likewise
    // about 128 with 224 / 255 of their full swing; each row of weights sums
    // to zero so that greys have no colour.
    const int y = (47 * r + 157 * g + 16 * b + 128) / 256 + 16;
    const int cb = (-26 * r - 86 * g + 112 * b + 128 * 256 + 128) / 256;
    const int cr = (112 * r - 102 * g - 10 * b + 128 * 256 + 128) / 256;
    return Ycc{static_cast<uint8_t>(y), static_cast<uint8_t>(cb), static_cast<uint8_t>(cr)};
}

void PictureScaler::SetScale(int scale) {
    scale_ = scale;
    const size_t w = static_cast<size_t>(PictureWidth) * scale, h = static_cast<size_t>(PictureHeight) * scale;
    pictureBytes_ = w * h + 2 * ((w + 1) / 2) * ((h + 1) / 2);
    cache_.assign(CacheSize, CacheEntry{{0, 0, 0}, UnknownPixel});
}

const PictureScaler::CacheEntry& PictureScaler::Lookup(uint32_t rgb) {
    CacheEntry& e = cache_[(rgb ^ (rgb >> 11) ^ (rgb >> 19)) % CacheSize];
    if (e.rgb != rgb) e = CacheEntry{ToYcc(rgb), rgb};
    return e;
}

// Each game pixel: an S x S block of Y', an S/2 x S/2 block of colour.  The
// factor is a constant so that the inner loops stay plain stores.  From one
// frame to the next most of the screen (the black of space, the panel)
// stays as it was, and a compare is far cheaper than a conversion: a row
// that changed is converted only in the spans of SpanPixels that did (a
// test per pixel costs more than it saves).
template <int S>
void PictureScaler::EvenRows(const uint32_t* pixels, uint32_t* shown, uint8_t* picture) {
    constexpr int C = S / 2;
    constexpr int SpanPixels = 16;
    constexpr size_t W = static_cast<size_t>(PictureWidth) * S, H = static_cast<size_t>(PictureHeight) * S;
    constexpr size_t CW = W / 2, CH = H / 2;
    static_assert(PictureWidth % SpanPixels == 0);
    uint8_t* yPlane = picture;
    uint8_t* cbPlane = yPlane + W * H;
    uint8_t* crPlane = cbPlane + CW * CH;
    for (int gy = 0; gy < PictureHeight; ++gy) {
        const uint32_t* now = pixels + gy * PictureWidth;
        uint32_t* before = shown + gy * PictureWidth;
        if (std::memcmp(now, before, PictureWidth * sizeof(uint32_t)) == 0) continue;
        uint8_t* yRow = yPlane + static_cast<size_t>(gy) * S * W;
        uint8_t* cbRow = cbPlane + static_cast<size_t>(gy) * C * CW;
        uint8_t* crRow = crPlane + static_cast<size_t>(gy) * C * CW;
        const CacheEntry* v = &Lookup(now[0]);
        for (int x0 = 0; x0 < PictureWidth; x0 += SpanPixels) {
            if (std::memcmp(now + x0, before + x0, SpanPixels * sizeof(uint32_t)) == 0) continue;
            for (int gx = x0; gx < x0 + SpanPixels; ++gx) {
                // Runs of one colour (the black of space, mostly) are the rule.
                if (now[gx] != v->rgb) v = &Lookup(now[gx]);
                for (int i = 0; i < S; ++i) yRow[gx * S + i] = v->v.y;
                for (int i = 0; i < C; ++i) {
                    cbRow[gx * C + i] = v->v.cb;
                    crRow[gx * C + i] = v->v.cr;
                }
            }
            for (int i = 1; i < S; ++i) std::memcpy(yRow + i * W + x0 * S, yRow + x0 * S, SpanPixels * S);
            for (int i = 1; i < C; ++i) {
                std::memcpy(cbRow + i * CW + x0 * C, cbRow + x0 * C, SpanPixels * C);
                std::memcpy(crRow + i * CW + x0 * C, crRow + x0 * C, SpanPixels * C);
            }
        }
        std::memcpy(before, now, PictureWidth * sizeof(uint32_t));
    }
}

// Odd factors (rare: the colour must be averaged): Y' per output pixel; each
// colour sample the mean of the (up to) four output pixels it covers.  The
// whole picture is made again each time.
void PictureScaler::OddScale(const uint32_t* pixels, uint8_t* picture) {
    const size_t s = static_cast<size_t>(scale_);
    const size_t w = PictureWidth * s, h = PictureHeight * s;
    const size_t cw = (w + 1) / 2, ch = (h + 1) / 2;
    uint8_t* yPlane = picture;
    uint8_t* cbPlane = yPlane + w * h;
    uint8_t* crPlane = cbPlane + cw * ch;
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x) yPlane[y * w + x] = Lookup(pixels[(y / s) * PictureWidth + x / s]).v.y;
    for (size_t cy = 0; cy < ch; ++cy)
        for (size_t cx = 0; cx < cw; ++cx) {
            int sumB = 0, sumR = 0, n = 0;
            for (size_t dy = 0; dy < 2; ++dy)
                for (size_t dx = 0; dx < 2; ++dx) {
                    const size_t x = cx * 2 + dx, y = cy * 2 + dy;
                    if (x >= w || y >= h) continue;
                    const Ycc v = Lookup(pixels[(y / s) * PictureWidth + x / s]).v;
                    sumB += v.cb;
                    sumR += v.cr;
                    ++n;
                }
            cbPlane[cy * cw + cx] = static_cast<uint8_t>((sumB + n / 2) / n);
            crPlane[cy * cw + cx] = static_cast<uint8_t>((sumR + n / 2) / n);
        }
}

void PictureScaler::ConvertInto(const uint32_t* pixels, uint32_t* shown, uint8_t* picture) {
    if (cache_.empty()) SetScale(scale_);
    switch (scale_) {
        case 2: return EvenRows<2>(pixels, shown, picture);
        case 4: return EvenRows<4>(pixels, shown, picture);
        default:
            OddScale(pixels, picture);
            std::memcpy(shown, pixels, sizeof(uint32_t) * PictureWidth * PictureHeight);
    }
}

}  // namespace video
