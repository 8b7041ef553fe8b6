// Where the 640 x 480 picture goes in a window or on a screen: always its
// own 4:3 shape, centred between black bars, sized by the scaling mode.
#pragma once

#include "HostOptions.h"

namespace vplat {

struct PictureLayout {
    int x = 0, y = 0, w = 0, h = 0;  // the picture's rectangle in the output
    bool linear = false;             // the last step filters linearly
    int prescale = 0;                // > 1: first blown up this many times, nearest-neighbour,
                                     // then scaled (up or down) to w x h
};

PictureLayout LayOutPicture(int outW, int outH, Scaling mode, int picW = 640, int picH = 480);

// The largest whole multiple (at least 1) of picW x picH whose window,
// with its frame, fits an area of usableW x usableH.
int LargestWindowScale(int usableW, int usableH, int frameW, int frameH, int picW = 640,
                       int picH = 480);

}  // namespace vplat
