// The picture's rectangle for each scaling mode.
#include "PictureLayout.h"

#include <algorithm>
#include <cstdint>

namespace vplat {

namespace {

// The largest rectangle of the picture's shape inside the output, centred.
PictureLayout Fit(int outW, int outH, int picW, int picH) {
    PictureLayout r;
    if (int64_t(outW) * picH > int64_t(outH) * picW) {
        r.h = outH;
        r.w = int(int64_t(outH) * picW / picH);
    } else {
        r.w = outW;
        r.h = int(int64_t(outW) * picH / picW);
    }
    return r;
}

void Centre(PictureLayout& r, int outW, int outH) {
    r.x = (outW - r.w) / 2;
    r.y = (outH - r.h) / 2;
}

}  // namespace

PictureLayout LayOutPicture(int outW, int outH, Scaling mode, int picW, int picH) {
    PictureLayout r = Fit(outW, outH, picW, picH);
    const int whole = std::min(r.w / picW, r.h / picH);
    switch (mode) {
        case Scaling::Integer:
            if (whole >= 1) {
                r.w = whole * picW;
                r.h = whole * picH;
            } else {
                r.linear = true;  // smaller than the picture: shrink it smoothly
            }
            break;
        case Scaling::Nearest: break;
        case Scaling::Smooth: r.linear = true; break;
        case Scaling::Sharp:
            if (whole < 1 || r.w != whole * picW || r.h != whole * picH) {
                r.linear = true;
                // Between 1x and 2x a smooth step up from 1x is all blur:
                // blown up to 2x first, the smooth step down blends only
                // where pixels meet.  From 2x the whole multiple below
                // leaves less than half a pixel to blend.
                if (whole > 1) r.prescale = whole;
                else if (whole == 1) r.prescale = 2;
            }
            break;
    }
    Centre(r, outW, outH);
    return r;
}

int LargestWindowScale(int usableW, int usableH, int frameW, int frameH, int picW, int picH) {
    int scale = 1;
    while (picW * (scale + 1) + frameW <= usableW && picH * (scale + 1) + frameH <= usableH) ++scale;
    return scale;
}

}  // namespace vplat
