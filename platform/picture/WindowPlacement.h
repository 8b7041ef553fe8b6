// Where the window opens: its scale, cut to what the desktop can hold, and
// its place, centred in the desktop's usable area with the window
// manager's frame around it.
#pragma once

namespace vplat {

struct Area {
    int x = 0, y = 0, w = 0, h = 0;
};

// The window manager's frame around the client area (0 without one).
struct FrameSize {
    int top = 0, left = 0, bottom = 0, right = 0;
};

struct WindowPlacement {
    int scale = 1;        // the client area is scale times the picture
    bool cut = false;     // the scale asked for was larger than fits
    int x = 0, y = 0;     // the client area's top-left corner on the desktop
    int frameX = 0, frameY = 0;  // the frame's top-left corner
};

// `asked` is the player's scale, 0 for the largest that fits.  A window too
// large for even 1x opens at 1x at the usable area's corner, so that its
// title bar stays reachable.
WindowPlacement PlaceWindow(const Area& usable, const FrameSize& frame, int asked, int picW = 640,
                            int picH = 480);

// The smallest client area the player may resize the window to: half the
// picture each way.
inline constexpr int MinimumWindowDivisor = 2;

}  // namespace vplat
