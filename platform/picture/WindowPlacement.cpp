// The window's opening scale and place.
#include "WindowPlacement.h"

#include <algorithm>

#include "picture/PictureLayout.h"

namespace vplat {

WindowPlacement PlaceWindow(const Area& usable, const FrameSize& frame, int asked, int picW, int picH) {
    const int frameW = frame.left + frame.right, frameH = frame.top + frame.bottom;
    const int fits = LargestWindowScale(usable.w, usable.h, frameW, frameH, picW, picH);
    WindowPlacement p;
    // Asking for 5 where 3 fits gives scale 3 with cut set; asking for 0 gives 3 with cut false.
    p.scale = asked > 0 ? std::min(asked, fits) : fits;
    p.cut = asked > fits;
    const int outerW = picW * p.scale + frameW, outerH = picH * p.scale + frameH;
    // An outer width of 1280 in 1920 starts 320 in; a larger window would get a negative offset,
    // so it is held at the edge.
    p.frameX = usable.x + std::max(0, (usable.w - outerW) / 2);
    p.frameY = usable.y + std::max(0, (usable.h - outerH) / 2);
    p.x = p.frameX + frame.left;
    p.y = p.frameY + frame.top;
    return p;
}

}  // namespace vplat
