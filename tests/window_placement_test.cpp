// The window's opening place and scale on the desktops players have: centred
// with its frame at every scale, a scale too large cut to the largest that
// fits, and a desktop too small for 1x kept at its corner.
#include <gtest/gtest.h>

#include "picture/WindowPlacement.h"

namespace {

TEST(WindowPlacement, CentredWithItsFrameAndCutToTheDesktop) {
    const vplat::FrameSize openbox{20, 1, 5, 1};  // title bar 20, borders 1, handle 5
    struct Case {
        const char* what;
        vplat::Area usable;
        vplat::FrameSize frame;
        int asked;
        int scale;
        bool cut;
        int x, y;  // the client area
    };
    const Case cases[] = {
        {"1920 x 1080, auto: 2x", {0, 0, 1920, 1080}, openbox, 0, 2, false, 320, 67},
        {"1920 x 1080, --scale 1: centred too", {0, 0, 1920, 1080}, openbox, 1, 1, false, 640, 307},
        {"1366 x 768, auto: 1x, centred", {0, 0, 1366, 768}, openbox, 0, 1, false, 363, 151},
        {"1366 x 768, --scale 8: cut to 1x", {0, 0, 1366, 768}, openbox, 8, 1, true, 363, 151},
        {"1920 x 1080, --scale 3: cut to 2x", {0, 0, 1920, 1080}, openbox, 3, 2, true, 320, 67},
        {"a panel above: the usable area moves", {0, 30, 1920, 1050}, openbox, 0, 2, false, 320, 82},
        {"no window manager", {0, 0, 1024, 768}, {}, 0, 1, false, 192, 144},
        {"second screen to the right", {1920, 0, 1280, 1024}, openbox, 0, 1, false, 2240, 279},
        {"smaller than 1x: at the corner", {0, 0, 600, 400}, openbox, 0, 1, false, 1, 20},
        {"4K, --scale 8: cut to 4x", {0, 0, 3840, 2160}, openbox, 8, 4, true, 640, 127},
    };
    for (const Case& c : cases) {
        const vplat::WindowPlacement p = vplat::PlaceWindow(c.usable, c.frame, c.asked);
        EXPECT_EQ(p.scale, c.scale) << c.what;
        EXPECT_EQ(p.cut, c.cut) << c.what;
        EXPECT_EQ(p.x, c.x) << c.what;
        EXPECT_EQ(p.y, c.y) << c.what;
        EXPECT_EQ(p.frameX, c.x - c.frame.left) << c.what;
        EXPECT_EQ(p.frameY, c.y - c.frame.top) << c.what;
    }
}

}  // namespace
